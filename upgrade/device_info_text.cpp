// The readers of the device-information answers.
#include <cstdlib>
#include <cstring>

#include "devctl/legacy/config_ini.h"
#include "upgrade/device_info.h"

namespace upgrade {
namespace {

constexpr uint32_t kMaxPort = 65535;

// The value after `prefix` at the start of a line, up to `terminator`.
bool FindLineValue(const std::string& text, const std::string& prefix, const std::string& terminator,
                   std::string* value) {
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        if (at != 0 && text[at - 1] != '\n')
            continue;
        const size_t start = at + prefix.size();
        const size_t end = text.find(terminator, start);
        if (end == std::string::npos)
            return false;
        *value = text.substr(start, end - start);
        return true;
    }
    return false;
}

bool ReadPort(const std::string& text, uint32_t* port) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long value = std::strtoul(text.c_str(), nullptr, 10);
    if (value == 0 || value > kMaxPort)
        return false;
    *port = static_cast<uint32_t>(value);
    return true;
}

template <size_t N>
bool CopyField(const std::string& value, char (&field)[N]) {
    if (value.size() >= N)
        return false;
    std::memcpy(field, value.c_str(), value.size() + 1);
    return true;
}

// The reset-IP value: one character, the flag set when it is "0".
bool ReadResetDigit(const std::string& value, uint32_t* flag) {
    if (value.size() > 1)
        return false;
    *flag = value == "0" ? 1 : 0;
    return true;
}

// "NO"/"No": the flag set; "YES"/"Yes": clear; anything else fails the form.
bool ReadInstallEnabled(const std::string& value, uint32_t* flag) {
    if (value == "NO" || value == "No")
        *flag = 1;
    else if (value == "YES" || value == "Yes")
        *flag = 0;
    else
        return false;
    return true;
}

struct Names {
    const char* version;
    const char* reset;
    const char* ftpPort;
    const char* serial;
};

bool ParseGetparam(const std::string& text, const Names& names, const std::string& separator,
                   const std::string& terminator, UpgradeDeviceInfo* info) {
    UpgradeDeviceInfo read{};
    std::string version, reset, port, serial;
    if (!FindLineValue(text, std::string(names.version) + separator, terminator, &version) ||
        !FindLineValue(text, std::string(names.ftpPort) + separator, terminator, &port) ||
        !CopyField(version, read.firmwareVersion) || !ReadPort(port, &read.ftpPort))
        return false;
    if (FindLineValue(text, std::string(names.reset) + separator, terminator, &reset) &&
        !ReadResetDigit(reset, &read.resetAddress))
        return false;
    if (FindLineValue(text, std::string(names.serial) + separator, terminator, &serial))
        CopyField(serial, read.serialNumber);
    *info = read;
    return true;
}

struct ConfigForm {
    const char* version;
    const char* reset;
    const char* ftpPort;
    bool installWords; // the reset flag as "install enabled" YES/NO
};

// Matched against the text with its line ends made LF alone: the devices end their header lines in CR LF,
// while the legacy ones keep config.ini with LF.
constexpr ConfigForm kConfigForms[] = {
    {"<firmwareversion>\n", "<resetip>\n", "<localftpport>\n", false},
    {"<software version>\n", "<install enabled>\n", "<ftp port>\n", true},
    {"<software version>\n", "<install enabled>\n", "<local ftp port>\n", true},
};

bool ParseConfigForm(const std::string& text, const ConfigForm& form, UpgradeDeviceInfo* info) {
    UpgradeDeviceInfo read{};
    std::string version, reset, port;
    if (!FindLineValue(text, form.version, "\n", &version) || !FindLineValue(text, form.reset, "\n", &reset) ||
        !FindLineValue(text, form.ftpPort, "\n", &port))
        return false;
    const bool resetOk =
        form.installWords ? ReadInstallEnabled(reset, &read.resetAddress) : ReadResetDigit(reset, &read.resetAddress);
    if (!resetOk || !CopyField(version, read.firmwareVersion) || !ReadPort(port, &read.ftpPort))
        return false;
    *info = read;
    return true;
}

} // namespace

bool ParseGetparamQuoted(const std::string& text, UpgradeDeviceInfo* info) {
    const Names names{"system_info_firmwareversion", "network_resetip", "network_ftp_port",
                      "system_info_serialnumber"};
    return ParseGetparam(text, names, "='", "'\r\n", info);
}

bool ParseGetparamPlain(const std::string& text, UpgradeDeviceInfo* info) {
    const Names names{"system_firmwareversion", "network_resetip", "network_localftpport", "system_serialnumber"};
    return ParseGetparam(text, names, " = ", "\r\n", info);
}

bool ParseConfigText(const std::string& text, UpgradeDeviceInfo* info) {
    const std::string lines = ConfigIni_TidyLineEnds(text);
    for (const ConfigForm& form : kConfigForms)
        if (ParseConfigForm(lines, form, info))
            return true;
    return false;
}

} // namespace upgrade
