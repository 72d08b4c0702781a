// JSON text for the CLI's --json output.
#ifndef SETROVA_CLI_JSON_TEXT_H
#define SETROVA_CLI_JSON_TEXT_H

#include <string>

// `text` as a quoted JSON string. Device and kernel texts are outside input: quotes, backslashes and control
// characters are escaped, and bytes above 0x7F (8-bit text of no known encoding) are written as the Latin-1
// characters they would be, so the output is always valid JSON.
std::string JsonString(const std::string& text);

inline const char* JsonBool(bool value) {
    return value ? "true" : "false";
}

#endif
