// Which checks the wizard's pages run on the numbered settings before saving them: per field, the input rule
// of settings/validation_rules.h with its bounds, caption and message, in the order a page runs them, and
// the page state that skips it. The wizard's pages build their validators from this table and the CLI's
// setup runs the same checks on the values it is given, so both refuse a value with the same words.
#ifndef SETROVA_SETTINGS_FIELD_RULES_H
#define SETROVA_SETTINGS_FIELD_RULES_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "settings/data_provider.h" // SettingsTranslator
#include "settings/validation_rules.h"

class CServerKeeper;

enum class FieldCheck {
    kLength,       // minimum to maximum bytes (UTF-8 or the PC's code page)
    kHostname,
    kQmtxPassword,
    kEqual,        // equal to otherField (a confirmation)
    kNonEqual,     // different from otherField (two ports)
    kEmailFormat,
    kIpFormat,
    kTimeFormat,
    kValue,
    kWpaKey,
    kWepKey,       // with the key format of the wireless key-format field
    kWepKeyLength, // the count the key-length and key-format fields ask for
    kSsid,
};

// The page state under which a page does not run a check. The first two only spare the user a check on a
// box that is disabled; the value is still saved (an address with DHCP chosen) or not (ports with UPnP port
// forwarding chosen). Under the other three the keeper ignores the value altogether.
enum class FieldCheckSkip {
    kNever,
    kDhcpChosen,      // the LAN page's DHCP check box
    kUpnpAutoChosen,  // the ports page's UPnP port forwarding radio
    kDdnsDisabled,    // "Enable DDNS" unchecked
    kNotWep,          // another encryption than WEP chosen
    kNotWpaPsk,       // another encryption than WPA-PSK chosen
    kNotWpa2Psk,      // another encryption than WPA2-PSK chosen
};

struct FieldRule {
    int32_t field = -1;                // a SettingField
    FieldCheck check = FieldCheck::kLength;
    FieldCheckSkip skip = FieldCheckSkip::kNever;
    const char* caption = "";          // untranslated (N_), as the message box titles it
    const char* message = "";          // untranslated (N_); with a %d or %u when numbered is set
    bool numbered = false;             // the message takes `number` (kWepKeyLength: the count expected)
    int64_t number = 0;
    int32_t minimum = 0;               // kLength
    int32_t maximum = 0;               // kLength
    bool utf8 = false;                 // kLength: UTF-8 bytes rather than the PC's code page
    bool allowEmpty = false;           // kIpFormat
    ValueRule value;                   // kValue
    int32_t otherField = -1;           // kEqual, kNonEqual
};

// What the checks depend on besides the values: facts of the loaded device.
struct FieldRuleDevice {
    int32_t hostNameLimit = 60;       // FieldRules_HostNameLimit
    bool parameterModel = false;      // lengths in UTF-8 bytes
    bool alternateHttpPort = false;   // the HTTP port field sets the alternate port ...
    uint32_t httpPort = 80;           // ... which must then differ from this one
    bool rtspPorts = false;           // the device has the RTSP and RTP ports
};

// The facts of a loaded device.
FieldRuleDevice FieldRules_DeviceOf(const CServerKeeper& keeper);

// 40 for a model whose name contains one of brand::kShortHostNameModels, else 60.
int32_t FieldRules_HostNameLimit(const std::string& modelName);

// Every check of every page, page by page in the wizard's order (system, date and time, PPPoE, LAN, ports,
// DDNS, wireless), each page's in the order the page runs them.
std::vector<FieldRule> FieldRules_ForDevice(const FieldRuleDevice& device);

// The text of a field as it is about to be saved (untranslated words for the choices).
using FieldTextLookup = std::function<std::string(int32_t field)>;

// The page state named by rule.skip holds for these texts.
bool FieldRule_Skipped(const FieldRule& rule, const FieldTextLookup& text);
// The rule accepts the texts.
bool FieldRule_Passes(const FieldRule& rule, const FieldTextLookup& text);
// The message of a failed rule, translated when a translator is given, its number filled in.
std::string FieldRule_Message(const FieldRule& rule, const FieldTextLookup& text,
                              const SettingsTranslator& translate = {});

#endif
