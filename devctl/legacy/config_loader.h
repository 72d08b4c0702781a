// Fetching a legacy device's "config.ini" and sending it back.
//
// The load tries, in order: GET "/cgi-bin/admin/configfile.cgi" (its reply is the file); when that CGI does
// not exist, the text area of "/setup/parafile.html"; when that gives no text, "config.ini" by FTP on the
// learned port, or on port 21. When that first FTP attempt fails and no port was learned, the port is read
// from "/setup/network.html", else from "/setup/mailftp.html" (LEGACY_E_NO_FTP_PORT when neither names a
// valid one), and learned. FTP's refused login and time-out are reported as LEGACY_E_FTP_REFUSED and
// LEGACY_E_FTP_TIMEOUT.
#ifndef SETROVA_CONFIG_LOADER_H
#define SETROVA_CONFIG_LOADER_H

#include <stdint.h>

#include <string>

#include "devctl/adapter/server_types.h"

#define LEGACY_DEFAULT_FTP_PORT 21u

// Loads the text into *outText. *inOutFtpPort is the learned FTP port (0: none yet) and receives the port
// read from a setup page.
int32_t LegacyConfig_Load(const ServerInfo* info, uint32_t* inOutFtpPort, std::string* outText);

// The FTP port a save goes to: the learned one; else the NETWORK "ftp port" of the configuration itself,
// so that a device whose file came over HTTP is reached where its FTP server listens; else 0 (port 21).
uint32_t LegacyConfig_SavePort(uint32_t learnedFtpPort, const std::string& text);

// Sends the local file `localPath` as "config.ini" by FTP on `ftpPort` (0: port 21).
int32_t LegacyConfig_Send(const ServerInfo* info, uint32_t ftpPort, const char* localPath);

// The library's code for an FTP result of the transport.
int32_t LegacyConfig_FtpResult(int32_t transportResult);

#endif
