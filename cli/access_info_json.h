// One device's access information as setrova-cli prints it (access-info, report): the links with their tool
// tips and warnings, the PC's public address when it was asked, and the status lines.
#ifndef SETROVA_CLI_ACCESS_INFO_JSON_H
#define SETROVA_CLI_ACCESS_INFO_JSON_H

#include <string>

#include "accessinfo/access_info_helper.h"

// A JSON object: "mac", "model", "address", "httpPort", "externalHttpPort", "rtspPort", "publicAddress"
// (null when unknown), "links" {"home", "internet", "mobile"} each {"address", "toolTip", "warning"},
// "rtspLinkAvailable", "internetReachable" and "status" with the six lines.
std::string AccessInfoJson(const CAccessInfoHelper& helper, const std::string& model, const AccessStatusLines& lines);

// The same as text lines for a terminal, each ending in a line feed.
std::string AccessInfoText(const CAccessInfoHelper& helper, const std::string& model, const AccessStatusLines& lines);

#endif
