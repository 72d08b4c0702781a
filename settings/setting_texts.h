// The texts that the numbered settings exchange besides the settings' own values: the resource names of
// the radio buttons a radio-group field names, the words of the wireless choices (untranslated, marked for
// the catalogue; the settings model compares and returns their translations), and the commit signal.
#ifndef SETROVA_SETTINGS_SETTING_TEXTS_H
#define SETROVA_SETTINGS_SETTING_TEXTS_H

#include "prompt/user_prompt.h" // N_()

namespace setting_texts {

// What the binding engine hands to a commit field; the settings model ignores the text itself.
constexpr char kBatchSaving[] = "INVOKE BATCH SAVING";

// The checked state of a check box.
constexpr char kTrue[] = "TRUE";
constexpr char kFalse[] = "FALSE";

// Date and time mode.
constexpr char kDateTimeKeep[] = "m_radioBtnSystem_DateTime_Keep";
constexpr char kDateTimeSync[] = "m_radioBtnSystem_DateTime_Sync";
constexpr char kDateTimeManual[] = "m_radioBtnSystem_DateTime_Manual";
constexpr char kDateTimeAuto[] = "m_radioBtnSystem_DateTime_Auto";
// What the mode field shows for a mode that has no radio button.
constexpr char kNoRadio[] = "NULL";

// UPnP port forwarding.
constexpr char kUpnpAuto[] = "m_radioBtnAutoUPnPPortForwarding";
constexpr char kUpnpManual[] = "m_radioBtnManualUPnPPortForwarding";

// DDNS provider.
constexpr char kDdnsProviderCustom[] = "m_radioBtnDDNS_ProviderCustom";
constexpr char kDdnsProviderMaker[] = "m_radioBtnDDNS_ProviderKavo300";

// The default WEP key: this prefix and the key number 1 to 4.
constexpr char kDefaultKeyPrefix[] = "m_radioBtnKey";

// The wireless choices.
constexpr const char* kInfrastructure = N_("Infrastructure");
constexpr const char* kAdHoc = N_("Ad-Hoc");
constexpr const char* kEncryptionNone = N_("None");
constexpr const char* kEncryptionWep = N_("WEP");
constexpr const char* kEncryptionWpaPsk = N_("WPA-PSK");
constexpr const char* kEncryptionWpa2Psk = N_("WPA2-PSK");
constexpr const char* kAuthOpen = N_("Open");
constexpr const char* kAuthShared = N_("Shared");
constexpr const char* kAuthAuto = N_("Auto");
constexpr const char* kKeyLength64 = N_("64bits");
constexpr const char* kKeyLength128 = N_("128bits");
constexpr const char* kKeyFormatHex = N_("HEX");
constexpr const char* kKeyFormatAscii = N_("ASCII");
constexpr const char* kAlgorithmTkipAes = N_("TKIPAES");
constexpr const char* kAlgorithmTkip = N_("TKIP");
constexpr const char* kAlgorithmAes = N_("AES");
// The algorithm choice's word for "none" is the encryption choice's kEncryptionNone.

} // namespace setting_texts

#endif
