#include "settings/setting_fields.h"

#include <iterator>

#include "settings/setting_texts.h"

namespace {

using namespace setting_texts;

constexpr SettingValueName kBooleanValues[] = {{"true", kTrue}, {"false", kFalse}};
constexpr SettingValueName kDateTimeModes[] = {
    {"keep", kDateTimeKeep}, {"sync", kDateTimeSync}, {"manual", kDateTimeManual}, {"auto", kDateTimeAuto}};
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
constexpr SettingValueName kDefaultKeys[] = {
    {"1", "m_radioBtnKey1"}, {"2", "m_radioBtnKey2"}, {"3", "m_radioBtnKey3"}, {"4", "m_radioBtnKey4"}};

#define SETTING_VALUES(list) list, std::size(list)
#define NO_VALUES nullptr, 0

constexpr SettingFieldName kTable[] = {
    {kFieldHostName, "host_name", false, kNoCommit, NO_VALUES},
    {kFieldRootPassword, "root_password", true, kNoCommit, NO_VALUES},
    {kFieldDateTimeMode, "date_time_mode", false, kFieldDateTimeCommit, SETTING_VALUES(kDateTimeModes)},
    {kFieldDate, "date", false, kFieldDateTimeCommit, NO_VALUES},
    {kFieldTime, "time", false, kFieldDateTimeCommit, NO_VALUES},
    {kFieldPppoeUser, "pppoe_user", false, kNoCommit, NO_VALUES},
    {kFieldPppoePassword, "pppoe_password", true, kNoCommit, NO_VALUES},
    {kFieldIpAddress, "ip_address", false, kNoCommit, NO_VALUES},
    {kFieldSubnetMask, "subnet_mask", false, kNoCommit, NO_VALUES},
    {kFieldRouter, "router", false, kNoCommit, NO_VALUES},
    {kFieldDns1, "dns1", false, kNoCommit, NO_VALUES},
    {kFieldDns2, "dns2", false, kNoCommit, NO_VALUES},
    {kFieldDhcp, "dhcp", false, kNoCommit, SETTING_VALUES(kBooleanValues)},
    {kFieldHttpPort, "http_port", false, kNoCommit, NO_VALUES},
    {kFieldRtspPort, "rtsp_port", false, kNoCommit, NO_VALUES},
    {kFieldRtpVideoPort, "rtp_video_port", false, kNoCommit, NO_VALUES},
    {kFieldRtpAudioPort, "rtp_audio_port", false, kNoCommit, NO_VALUES},
    {kFieldUpnpPortForwarding, "upnp_port_forwarding", false, kNoCommit, SETTING_VALUES(kUpnpModes)},
    {kFieldDdnsEnabled, "ddns_enabled", false, kFieldDdnsCommit, SETTING_VALUES(kBooleanValues)},
    {kFieldDdnsDomain, "ddns_domain", false, kFieldDdnsCommit, NO_VALUES},
    {kFieldDdnsHost, "ddns_host", false, kFieldDdnsCommit, NO_VALUES},
    {kFieldDdnsEmail, "ddns_email", false, kFieldDdnsCommit, NO_VALUES},
    {kFieldDdnsKey, "ddns_key", true, kFieldDdnsCommit, NO_VALUES},
    {kFieldDdnsProvider, "ddns_provider", false, kFieldDdnsCommit, SETTING_VALUES(kDdnsProviders)},
    {kFieldDdnsServer, "ddns_server", false, kFieldDdnsCommit, NO_VALUES},
    {kFieldWirelessSsid, "wireless_ssid", false, kFieldWirelessCommit, NO_VALUES},
    {kFieldWirelessMode, "wireless_mode", false, kFieldWirelessCommit, SETTING_VALUES(kWirelessModes)},
    {kFieldWirelessChannel, "wireless_channel", false, kFieldWirelessCommit, NO_VALUES},
    {kFieldWirelessEncryption, "wireless_encryption", false, kFieldWirelessCommit, SETTING_VALUES(kEncryptions)},
    {kFieldWirelessAuthentication, "wireless_authentication", false, kFieldWirelessCommit,
     SETTING_VALUES(kAuthentications)},
    {kFieldWirelessKeyLength, "wireless_key_length", false, kFieldWirelessCommit, SETTING_VALUES(kKeyLengths)},
    {kFieldWirelessKeyFormat, "wireless_key_format", false, kFieldWirelessCommit, SETTING_VALUES(kKeyFormats)},
    {kFieldWirelessKey1, "wireless_key1", true, kFieldWirelessCommit, NO_VALUES},
    {SettingField(kFieldWirelessKey1 + 1), "wireless_key2", true, kFieldWirelessCommit, NO_VALUES},
    {SettingField(kFieldWirelessKey1 + 2), "wireless_key3", true, kFieldWirelessCommit, NO_VALUES},
    {SettingField(kFieldWirelessKey1 + 3), "wireless_key4", true, kFieldWirelessCommit, NO_VALUES},
    {kFieldWirelessPreSharedKey, "wireless_pre_shared_key", true, kFieldWirelessCommit, NO_VALUES},
    {kFieldWirelessAlgorithm, "wireless_algorithm", false, kFieldWirelessCommit, SETTING_VALUES(kAlgorithms)},
    {kFieldWirelessDefaultKey, "wireless_default_key", false, kFieldWirelessCommit, SETTING_VALUES(kDefaultKeys)},
};

#undef SETTING_VALUES
#undef NO_VALUES

} // namespace

const SettingFieldName* SettingFields_Table(size_t* count) {
    *count = std::size(kTable);
    return kTable;
}

const SettingFieldName* SettingFields_Find(const std::string& cliName) {
    for (const SettingFieldName& entry : kTable) {
        if (cliName == entry.cliName)
            return &entry;
    }
    return nullptr;
}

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

std::string SettingFields_CliValue(const SettingFieldName& entry, const std::string& fieldText) {
    for (size_t i = 0; i < entry.valueCount; ++i) {
        if (fieldText == entry.values[i].fieldText)
            return entry.values[i].cliValue;
    }
    return fieldText;
}
