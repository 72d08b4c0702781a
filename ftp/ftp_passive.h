// The PASV reply: "(h1,h2,h3,h4,p1,p2)" after the last "(". Only the port is used: the data connection goes
// to the control connection's peer, never to an address a server names, which could point the client at
// any host.
#ifndef SETROVA_FTP_PASSIVE_H
#define SETROVA_FTP_PASSIVE_H

#include <stdint.h>

// The port p1 * 256 + p2 from a reply line. FTP_E_PASSIVE_REPLY unless the text from the last "(" to the
// next ")" is exactly six decimal numbers from 0 to 255 separated by commas.
int32_t FtpPassive_Port(const char* line, uint16_t* outPort);

#endif
