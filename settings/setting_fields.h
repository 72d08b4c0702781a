// The numbered settings of the settings model (settings/data_provider.h), and the names under which the
// CLI's setup command reads and writes them.
#ifndef SETROVA_SETTINGS_SETTING_FIELDS_H
#define SETROVA_SETTINGS_SETTING_FIELDS_H

#include <cstddef>
#include <cstdint>
#include <string>

enum SettingField : int32_t {
    // System.
    kFieldHostName = 0,
    kFieldRootPassword = 1,
    kFieldConfirmPassword = 2,  // shows the login password; saving it does nothing
    kFieldDateTimeMode = 3,     // a radio name of setting_texts
    kFieldDate = 4,             // "%Y/%m/%d", staged
    kFieldTime = 5,             // "%H:%M:%S", staged
    kFieldDateTimeCommit = 6,
    // Network.
    kFieldPppoeUser = 7,
    kFieldPppoePassword = 8,
    kFieldIpAddress = 9,
    kFieldSubnetMask = 10,
    kFieldRouter = 11,
    kFieldDns1 = 12,
    kFieldDns2 = 13,
    kFieldDhcp = 14,            // "TRUE" / "FALSE"
    // Ports.
    kFieldHttpPort = 15,
    kFieldRtspPort = 16,
    kFieldRtpVideoPort = 17,
    kFieldRtcpVideoPort = 18,   // the RTP video port + 1; never saved
    kFieldRtpAudioPort = 19,
    kFieldRtcpAudioPort = 20,   // the RTP audio port + 1; never saved
    kFieldUpnpPortForwarding = 21,
    // DDNS, staged.
    kFieldDdnsHost = 22,        // the host name without the domain
    kFieldDdnsDomain = 23,      // saved before the host
    kFieldDdnsEmail = 24,
    kFieldDdnsKey = 25,
    kFieldDdnsKeyConfirm = 26,  // shows the key; saving it does nothing
    kFieldDdnsServer = 27,
    kFieldDdnsHostShown = 28,   // the host again, for display; saving it does nothing
    kFieldDdnsProvider = 29,
    kFieldDdnsEnabled = 30,     // "TRUE" / "FALSE"
    kFieldDdnsCommit = 31,
    // Wireless, staged.
    kFieldWirelessSsid = 32,
    kFieldWirelessMode = 33,
    kFieldWirelessChannel = 34,
    kFieldWirelessEncryption = 35,
    kFieldWirelessAuthentication = 36,
    kFieldWirelessKeyLength = 37,
    kFieldWirelessKeyFormat = 38,
    kFieldWirelessKey1 = 39,    // to kFieldWirelessKey1 + 3
    kFieldWirelessPreSharedKey = 43,
    kFieldWirelessAlgorithm = 44,
    kFieldWirelessDefaultKey = 45,
    kFieldWirelessCommit = 46,
};

// A value of a radio-group or choice field under its CLI name: "auto" for
// "m_radioBtnSystem_DateTime_Auto", "wpa2-psk" for "WPA2-PSK", ...
struct SettingValueName {
    const char* cliValue;
    const char* fieldText; // the untranslated text the field takes and gives
};

// One setting the CLI can set.
struct SettingFieldName {
    SettingField field;
    const char* cliName;  // "host_name", "ip_address", ...
    const char* description; // what it is, for the CLI's list of fields
    bool secret;          // never printed unless asked for by name
    int32_t commitField;  // the commit field that hands it to the keeper, or kNoCommit
    const SettingValueName* values; // the accepted values of a radio-group or choice field, else null
    size_t valueCount;
};

constexpr int32_t kNoCommit = -1;

// The settable fields in the order they must be saved: every staged field before its commit, and the DDNS
// domain before the DDNS host, which the domain completes.
const SettingFieldName* SettingFields_Table(size_t* count);
// The entry named `cliName`, or null.
const SettingFieldName* SettingFields_Find(const std::string& cliName);
// The field text of `cliValue` for an entry with a value list, the value itself for any other entry; false
// when the entry has a value list that does not hold it.
bool SettingFields_FieldText(const SettingFieldName& entry, const std::string& cliValue, std::string* text);
// The CLI words of an entry's value list joined by "|" ("keep|sync|manual|auto"); empty without a list.
std::string SettingFields_ValueList(const SettingFieldName& entry);
// The CLI value of a field text (the inverse of SettingFields_FieldText); the text itself when the entry
// has no value list or the text is not in it.
std::string SettingFields_CliValue(const SettingFieldName& entry, const std::string& fieldText);

#endif
