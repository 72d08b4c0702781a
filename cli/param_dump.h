// The reader of a device's whole parameter list as `setrova-cli params dump` prints it: the reply of
// getparam.cgi is name='value' lines, each ending in "'\r\n". Pure text work, so that the fuzz target
// compiles it as the CLI does.
#ifndef SETROVA_CLI_PARAM_DUMP_H
#define SETROVA_CLI_PARAM_DUMP_H

#include <string>
#include <vector>

struct DumpedParameter {
    std::string name;
    std::string value; // as the device sent it, between the quotes
};

// The parameters of `text` in reply order. A line without "='" before its closing "'" (also "name='\r\n",
// where one quote would both open and close the value), and text after the last complete line, are passed
// over.
std::vector<DumpedParameter> ParamDump_Read(const std::string& text);

// Whether `name` is a password or key, printed only when asked for by name: its last word holds "pass" or
// ends in "key", or is "key" with a number (wireless_key1).
bool ParamDump_IsSecret(const std::string& name);

#endif
