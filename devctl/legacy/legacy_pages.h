// What the configuration load reads out of a legacy device's setup pages, and the port numbers it takes from
// them and from config.ini (outside input: every search stays inside the text).
#ifndef SETROVA_LEGACY_PAGES_H
#define SETROVA_LEGACY_PAGES_H

#include <stdint.h>

#include <string>

// The configuration text of "/setup/parafile.html": what lies between a "textarea name" tag that ends in
// "readonly>" and the next "</textarea>". False when the page has no such text area.
bool LegacyPages_ConfigText(const std::string& page, std::string* out);

// The FTP port of "/setup/network.html" or "/setup/mailftp.html": the value attribute of the first input
// whose name begins with "ftpp", with or without quotes around the name and the value. Only a port from 1
// to 65535 is taken; false when there is none, or the value is no such port.
bool LegacyPages_FtpPort(const std::string& page, uint32_t* port);

// A decimal port number of 1 to 65535 and nothing else (no sign, blank or trailing text).
bool LegacyPages_PortNumber(const std::string& text, uint32_t* port);

#endif
