/*
 * Maps the CLI's names for settings and their choice words onto the numbered fields and the
 * untranslated texts those fields take. One constexpr table, kTable, lists the settable fields in
 * saving order. For each field it holds the CLI name, description, secrecy flag, commit field and
 * an optional list of accepted words. The functions only search that table: Find looks up a name,
 * FieldText turns a CLI word into a field text or passes free text through, CliValue goes the
 * other way, and ValueList joins the accepted words for help output. Fields absent from the table,
 * such as the confirmations, the RTCP ports and the commit fields, cannot be set from the CLI.
 */
#include "settings/setting_fields.h"

#include <iterator>

#include "settings/setting_texts.h"

namespace {

using namespace setting_texts;

// Matching in SettingFields_FieldText is exact and case-sensitive, so only the lowercase words
// "true" and "false" are accepted.
constexpr SettingValueName kBooleanValues[] = {{"true", kTrue}, {"false", kFalse}};
// The order of a list decides only what SettingFields_ValueList prints ("keep|sync|manual|auto");
// lookups do not depend on it.
constexpr SettingValueName kDateTimeModes[] = {
    {"keep", kDateTimeKeep}, {"sync", kDateTimeSync}, {"manual", kDateTimeManual}, {"auto", kDateTimeAuto}};
// "auto" also appears in kDateTimeModes and kAuthentications; this works because each entry
// searches only its own list.
constexpr SettingValueName kUpnpModes[] = {{"auto", kUpnpAuto}, {"manual", kUpnpManual}};
constexpr SettingValueName kDdnsProviders[] = {{"maker", kDdnsProviderMaker}, {"custom", kDdnsProviderCustom}};
constexpr SettingValueName kWirelessModes[] = {{"infrastructure", kInfrastructure}, {"ad-hoc", kAdHoc}};
constexpr SettingValueName kEncryptions[] = {{"none", kEncryptionNone},
                                             {"wep", kEncryptionWep},
                                             {"wpa-psk", kEncryptionWpaPsk},
                                             {"wpa2-psk", kEncryptionWpa2Psk}};
constexpr SettingValueName kAuthentications[] = {{"open", kAuthOpen}, {"shared", kAuthShared}, {"auto", kAuthAuto}};
constexpr SettingValueName kKeyLengths[] = {{"64", kKeyLength64}, {"128", kKeyLength128}};
constexpr SettingValueName kKeyFormats[] = {{"hex", kKeyFormatHex}, {"ascii", kKeyFormatAscii}};
// The device takes TKIP or AES; "TKIP and AES" is only ever loaded.
constexpr SettingValueName kAlgorithms[] = {{"tkip", kAlgorithmTkip}, {"aes", kAlgorithmAes}};
// Here the field texts are the names of the four key radio buttons, so "2" selects m_radioBtnKey2.
constexpr SettingValueName kDefaultKeys[] = {
    {"1", "m_radioBtnKey1"}, {"2", "m_radioBtnKey2"}, {"3", "m_radioBtnKey3"}, {"4", "m_radioBtnKey4"}};

// SETTING_VALUES expands to the array and its element count, so `values` and `valueCount` cannot
// drift apart. NO_VALUES gives the null pointer and zero count that FieldText treats as free text
// and ValueList as an empty list.
#define SETTING_VALUES(list) list, std::size(list)
#define NO_VALUES nullptr, 0

// Row order is saving order for callers that walk the table: the staged fields come before the
// save through their commit field, and ddns_domain comes before ddns_host, which it completes.
// Keys 2 to 4 have no enumerators of their own, so they are computed as kFieldWirelessKey1 + 1 to
// + 3 (fields 40 to 42, before the pre-shared key at 43). Moving rows changes the saving order.
constexpr SettingFieldName kTable[] = {
    {kFieldHostName, "host_name", "the device's host name",
     false, kNoCommit, NO_VALUES},
    {kFieldRootPassword, "root_password", "the administrator (root) password; set after the reboot",
     true, kNoCommit, NO_VALUES},
    {kFieldDateTimeMode, "date_time_mode", "how the device sets its clock: keep it, the PC's time, date and time below, or a time server",
     false, kFieldDateTimeCommit, SETTING_VALUES(kDateTimeModes)},
    {kFieldDate, "date", "the date with date_time_mode=manual, YYYY/MM/DD",
     false, kFieldDateTimeCommit, NO_VALUES},
    {kFieldTime, "time", "the time with date_time_mode=manual, hh:mm:ss",
     false, kFieldDateTimeCommit, NO_VALUES},
    {kFieldPppoeUser, "pppoe_user", "the PPPoE account's user name; makes the device use PPPoE",
     false, kNoCommit, NO_VALUES},
    {kFieldPppoePassword, "pppoe_password", "the PPPoE account's password; makes the device use PPPoE",
     true, kNoCommit, NO_VALUES},
    {kFieldIpAddress, "ip_address", "the device's fixed IPv4 address; makes the device use the LAN",
     false, kNoCommit, NO_VALUES},
    {kFieldSubnetMask, "subnet_mask", "the subnet mask of the fixed address",
     false, kNoCommit, NO_VALUES},
    {kFieldRouter, "router", "the default gateway of the fixed address",
     false, kNoCommit, NO_VALUES},
    {kFieldDns1, "dns1", "the primary DNS server (may be empty)",
     false, kNoCommit, NO_VALUES},
    {kFieldDns2, "dns2", "the secondary DNS server (may be empty)",
     false, kNoCommit, NO_VALUES},
    {kFieldDhcp, "dhcp", "whether the device takes its address from a DHCP server; makes the device use the LAN",
     false, kNoCommit, SETTING_VALUES(kBooleanValues)},
    {kFieldHttpPort, "http_port", "the HTTP port (the alternate HTTP port on devices that have one)",
     false, kNoCommit, NO_VALUES},
    {kFieldRtspPort, "rtsp_port", "the RTSP port",
     false, kNoCommit, NO_VALUES},
    {kFieldRtpVideoPort, "rtp_video_port", "the RTP video port (even; RTCP takes the next)",
     false, kNoCommit, NO_VALUES},
    {kFieldRtpAudioPort, "rtp_audio_port", "the RTP audio port (even; RTCP takes the next)",
     false, kNoCommit, NO_VALUES},
    {kFieldUpnpPortForwarding, "upnp_port_forwarding", "whether the device has the router forward its ports by UPnP",
     false, kNoCommit, SETTING_VALUES(kUpnpModes)},
    {kFieldDdnsEnabled, "ddns_enabled", "whether the device keeps a dynamic DNS name up to date",
     false, kFieldDdnsCommit, SETTING_VALUES(kBooleanValues)},
    {kFieldDdnsDomain, "ddns_domain", "the DDNS domain of a custom server",
     false, kFieldDdnsCommit, NO_VALUES},
    {kFieldDdnsHost, "ddns_host", "the DDNS host name, without the domain",
     false, kFieldDdnsCommit, NO_VALUES},
    {kFieldDdnsEmail, "ddns_email", "the DDNS account's e-mail address",
     false, kFieldDdnsCommit, NO_VALUES},
    {kFieldDdnsKey, "ddns_key", "the DDNS account's key",
     true, kFieldDdnsCommit, NO_VALUES},
    {kFieldDdnsProvider, "ddns_provider", "the maker's DDNS service or a custom server of it",
     false, kFieldDdnsCommit, SETTING_VALUES(kDdnsProviders)},
    {kFieldDdnsServer, "ddns_server", "the custom DDNS server's name or address",
     false, kFieldDdnsCommit, NO_VALUES},
    {kFieldWirelessSsid, "wireless_ssid", "the wireless network's name",
     false, kFieldWirelessCommit, NO_VALUES},
    {kFieldWirelessMode, "wireless_mode", "infrastructure (an access point) or ad-hoc",
     false, kFieldWirelessCommit, SETTING_VALUES(kWirelessModes)},
    {kFieldWirelessChannel, "wireless_channel", "the radio channel in ad-hoc mode",
     false, kFieldWirelessCommit, NO_VALUES},
    {kFieldWirelessEncryption, "wireless_encryption", "the wireless encryption",
     false, kFieldWirelessCommit, SETTING_VALUES(kEncryptions)},
    {kFieldWirelessAuthentication, "wireless_authentication", "the WEP authentication",
     false, kFieldWirelessCommit,
     SETTING_VALUES(kAuthentications)},
    {kFieldWirelessKeyLength, "wireless_key_length", "the WEP key length in bits",
     false, kFieldWirelessCommit, SETTING_VALUES(kKeyLengths)},
    {kFieldWirelessKeyFormat, "wireless_key_format", "the WEP keys' format",
     false, kFieldWirelessCommit, SETTING_VALUES(kKeyFormats)},
    {kFieldWirelessKey1, "wireless_key1", "WEP key 1",
     true, kFieldWirelessCommit, NO_VALUES},
    {SettingField(kFieldWirelessKey1 + 1), "wireless_key2", "WEP key 2",
     true, kFieldWirelessCommit, NO_VALUES},
    {SettingField(kFieldWirelessKey1 + 2), "wireless_key3", "WEP key 3",
     true, kFieldWirelessCommit, NO_VALUES},
    {SettingField(kFieldWirelessKey1 + 3), "wireless_key4", "WEP key 4",
     true, kFieldWirelessCommit, NO_VALUES},
    {kFieldWirelessPreSharedKey, "wireless_pre_shared_key", "the WPA-PSK or WPA2-PSK key",
     true, kFieldWirelessCommit, NO_VALUES},
    {kFieldWirelessAlgorithm, "wireless_algorithm", "the WPA algorithm",
     false, kFieldWirelessCommit, SETTING_VALUES(kAlgorithms)},
    {kFieldWirelessDefaultKey, "wireless_default_key", "the WEP key in use",
     false, kFieldWirelessCommit, SETTING_VALUES(kDefaultKeys)},
};

#undef SETTING_VALUES
#undef NO_VALUES

} // namespace

// `count` must not be null; it is always written. The returned array has static storage, so it
// stays valid for the whole run.
const SettingFieldName* SettingFields_Table(size_t* count) {
    *count = std::size(kTable);
    return kTable;
}

// A linear, case-sensitive search. All CLI names in kTable are distinct, so the first match is the
// only one, and an empty name finds nothing. The pointer returned points into the static table.
const SettingFieldName* SettingFields_Find(const std::string& cliName) {
    for (const SettingFieldName& entry : kTable) {
        if (cliName == entry.cliName)
            return &entry;
    }
    return nullptr;
}

// Example: wireless_encryption with "wpa2-psk" yields kEncryptionWpa2Psk and returns true;
// host_name with "cam1" copies "cam1", and empty text is accepted too. When it returns false,
// *text is left untouched. Checking free text is left to the field rules.
bool SettingFields_FieldText(const SettingFieldName& entry, const std::string& cliValue, std::string* text) {
    if (entry.values == nullptr) {
        *text = cliValue;
        return true;
    }
    for (size_t i = 0; i < entry.valueCount; ++i) {
        if (cliValue == entry.values[i].cliValue) {
            *text = entry.values[i].fieldText;
            return true;
        }
    }
    return false;
}

// The separator goes before every word but the first. For kKeyLengths, i=0 adds "64" and i=1 adds
// "|128", giving "64|128".
std::string SettingFields_ValueList(const SettingFieldName& entry) {
    std::string list;
    for (size_t i = 0; i < entry.valueCount; ++i)
        list += (i ? "|" : "") + std::string(entry.values[i].cliValue);
    return list;
}

// Returns the first matching word. A text that is not in the list, such as the loaded "TKIP and
// AES" algorithm that kAlgorithms lacks, comes back unchanged instead of failing.
std::string SettingFields_CliValue(const SettingFieldName& entry, const std::string& fieldText) {
    for (size_t i = 0; i < entry.valueCount; ++i) {
        if (fieldText == entry.values[i].fieldText)
            return entry.values[i].cliValue;
    }
    return fieldText;
}
