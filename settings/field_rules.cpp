/*
 * Builds the validation rules for the wizard's fields and checks them against the fields' current
 * texts. FieldRules_DeviceOf reads what varies per device from the server keeper, and
 * FieldRules_ForDevice turns that into a rule vector group by group, in a fixed order. Each rule
 * names one check, which FieldRule_Passes sends to an InputRule function, and a skip condition,
 * which FieldRule_Skipped tests against other fields' texts such as DHCP, UPnP, DDNS or
 * encryption. All texts come through a FieldTextLookup supplied by the caller. FieldRule_Message
 * translates a rule's message and, for numbered rules, puts a number into it.
 */
#include "settings/field_rules.h"

#include <cstdio>

#include "brand/brand.h"
#include "keeper/server_keeper.h"
#include "prompt/user_prompt.h" // N_()
#include "settings/setting_fields.h"
#include "settings/setting_texts.h"

namespace {

using namespace setting_texts;

// Host name limits: the short one applies to models listed in the brand table, the other to every
// other model.
constexpr int32_t kShortHostNameLimit = 40;
constexpr int32_t kHostNameLimit = 60;
// The valid port range; 80 and 554 are given separately as exception texts to the HTTP and RTSP
// rules.
constexpr int32_t kPortMinimum = 1025;
constexpr int32_t kPortMaximum = 65535;

// Base of every rule; members not set here keep FieldRule's defaults.
FieldRule Rule(int32_t field, FieldCheck check, FieldCheckSkip skip, const char* caption, const char* message) {
    FieldRule rule;
    rule.field = field;
    rule.check = check;
    rule.skip = skip;
    rule.caption = caption;
    rule.message = message;
    return rule;
}

// The utf8 flag is passed unchanged to InputRule_Length.
FieldRule Length(int32_t field, FieldCheckSkip skip, int32_t minimum, int32_t maximum, bool utf8,
                 const char* caption, const char* message) {
    FieldRule rule = Rule(field, FieldCheck::kLength, skip, caption, message);
    rule.minimum = minimum;
    rule.maximum = maximum;
    rule.utf8 = utf8;
    return rule;
}

// Checks rule.field against otherField, for equal pairs (password and its confirmation) and for
// unequal ones (port conflicts).
FieldRule Pair(int32_t field, FieldCheck check, int32_t otherField, FieldCheckSkip skip, const char* caption,
               const char* message) {
    FieldRule rule = Rule(field, check, skip, caption, message);
    rule.otherField = otherField;
    return rule;
}

// Every address rule is skipped when DHCP is chosen; allowEmpty lets a field be blank.
FieldRule Address(int32_t field, bool allowEmpty, const char* caption, const char* message) {
    FieldRule rule = Rule(field, FieldCheck::kIpFormat, FieldCheckSkip::kDhcpChosen, caption, message);
    rule.allowEmpty = allowEmpty;
    return rule;
}

// Every port rule is skipped when UPnP automatic forwarding is chosen.
FieldRule Port(int32_t field, const ValueRule& value, const char* caption, const char* message) {
    FieldRule rule = Rule(field, FieldCheck::kValue, FieldCheckSkip::kUpnpAutoChosen, caption, message);
    rule.value = value;
    return rule;
}

void AddSystemRules(const FieldRuleDevice& device, std::vector<FieldRule>* rules) {
    // A minimum of 0 lets an empty host name pass the length check. The limit is stored as the
    // rule's number and fills the message's %d, so the message shows 40 or 60.
    FieldRule length = Length(kFieldHostName, FieldCheckSkip::kNever, 0, device.hostNameLimit,
                              device.parameterModel, N_("Hostname Error"),
                              N_("The length of hostname is incorrect, the maximum length of hostname is %d."));
    length.numbered = true;
    length.number = device.hostNameLimit;
    rules->push_back(length);
    // The host name gets a length rule and a character rule; a failure of either fails the field.
    rules->push_back(Rule(kFieldHostName, FieldCheck::kHostname, FieldCheckSkip::kNever, N_("Hostname Error"),
                          N_("The content of hostname is incorrect, contains invalid characters:\"'<>&")));
    rules->push_back(Rule(kFieldRootPassword, FieldCheck::kQmtxPassword, FieldCheckSkip::kNever,
                          N_("Password Error"),
                          N_("The content of password is incorrect, only A-Z, a-z, 0-9 and !$%-.@^_~ are valid")));
    // Binds the root password to its confirmation field.
    rules->push_back(Pair(kFieldRootPassword, FieldCheck::kEqual, kFieldConfirmPassword, FieldCheckSkip::kNever,
                          N_("Password Confirmation Error"),
                          N_("The two passwords do not match! Please retype the password in both \"Password\" "
                             "and \"Confirm password\" fields.")));
    rules->push_back(Rule(kFieldTime, FieldCheck::kTimeFormat, FieldCheckSkip::kNever, N_("Error"),
                          N_("Incorrect Time Format")));
}

void AddNetworkRules(std::vector<FieldRule>* rules) {
    // The PPPoE user must be 1 to 32 characters long and also passes the host name character
    // check, with the host name message.
    rules->push_back(Length(kFieldPppoeUser, FieldCheckSkip::kNever, 1, 32, false, N_("Invalid Username Format"),
                            N_("Invalid username format! It should be an e-mail address or an account name which "
                               "contains only a~z, A~Z, 0~9, _, -, . characters with maximum length "
                               "32-characters.")));
    rules->push_back(Length(kFieldPppoePassword, FieldCheckSkip::kNever, 1, 32, false,
                            N_("Invalid Password Format"),
                            N_("Invalid password format! It should contain only a~z, A~Z, and 0~9 characters "
                               "with maximum length 32-characters.")));
    rules->push_back(Rule(kFieldPppoeUser, FieldCheck::kHostname, FieldCheckSkip::kNever, N_("Username Error"),
                          N_("The content of hostname is incorrect, contains invalid characters:\"'<>&")));
    rules->push_back(Rule(kFieldPppoePassword, FieldCheck::kQmtxPassword, FieldCheckSkip::kNever,
                          N_("Password Error"),
                          N_("The content of password is incorrect, only A-Z, a-z, 0-9 and !$%-.@^_~ are valid")));

    // IP address, netmask and gateway must be filled in; the two DNS fields may be left empty.
    rules->push_back(Address(kFieldIpAddress, false, N_("Invalid IP Address Format"),
                             N_("Invalid IP address format! It should be between 0.0.0.0 ~ 255.255.255.255.")));
    rules->push_back(Address(kFieldSubnetMask, false, N_("Invalid netmask Format"),
                             N_("Invalid netmask format! It should be between 0.0.0.0 ~ 255.255.255.255.")));
    rules->push_back(Address(kFieldRouter, false, N_("Invalid Default Gateway Format"),
                             N_("Invalid default gateway format! It should be between 0.0.0.0 ~ "
                                "255.255.255.255.")));
    rules->push_back(Address(kFieldDns1, true, N_("Invalid Domain Name Server 1 Format"),
                             N_("Invalid Domain Name Server 1 format! It should be between 0.0.0.0 ~ "
                                "255.255.255.255.")));
    rules->push_back(Address(kFieldDns2, true, N_("Invalid Domain Name Server 2 Format"),
                             N_("Invalid Domain Name Server 2 format! It should be between 0.0.0.0 ~ "
                                "255.255.255.255.")));
}

void AddPortRules(const FieldRuleDevice& device, std::vector<FieldRule>* rules) {
    const char* const httpCaption = N_("Invalid UPnP HTTP Port");
    // With an alternate port, one numbered rule excludes the device's own HTTP port (its %u gets
    // that port) and a second rule requires the range with no exception. Without an alternate
    // port, the range rule takes "80" as its exception.
    if (device.alternateHttpPort) {
        // The alternate port may be anything but the device's own HTTP port.
        FieldRule conflict = Port(kFieldHttpPort, {0, 0, kValueExclusion, std::to_string(device.httpPort)},
                                  httpCaption,
                                  N_("The UPnP HTTP port is conflicted with HTTP port %u, please correct the HTTP "
                                     "port number."));
        conflict.numbered = true;
        conflict.number = device.httpPort;
        rules->push_back(conflict);
        rules->push_back(Port(kFieldHttpPort, {kPortMinimum, kPortMaximum, 0, ""}, httpCaption,
                              N_("The UPnP HTTP port number must within 1025 ~ 65535")));
    } else {
        rules->push_back(Port(kFieldHttpPort, {kPortMinimum, kPortMaximum, 0, "80"}, httpCaption,
                              N_("The UPnP HTTP port number must be 80 or within 1025 ~ 65535")));
    }
    // Devices without RTSP get no RTSP or RTP rules and none of the conflict rules, not even HTTP
    // against RTSP.
    if (!device.rtspPorts)
        return;
    rules->push_back(Port(kFieldRtspPort, {kPortMinimum, kPortMaximum, 0, "554"}, N_("Invalid RTSP Port"),
                          N_("The RTSP port number must be 554 or within 1025 ~ 65535")));
    rules->push_back(Port(kFieldRtpVideoPort, {kPortMinimum, kPortMaximum, kValueEven, ""},
                          N_("Invalid RTP Video Port"),
                          N_("The RTP Video port number must be even and within 1025 ~ 65535")));
    rules->push_back(Port(kFieldRtpAudioPort, {kPortMinimum, kPortMaximum, kValueEven, ""},
                          N_("Invalid RTP Audio Port"),
                          N_("The RTP Audio port number must be even and within 1025 ~ 65535")));
    struct Conflict {
        int32_t first;
        int32_t second;
        const char* message;
    };
    // Ten pairs that must differ. The RTCP fields are read through the same lookup as every other
    // field.
    static const Conflict kConflicts[] = {
        {kFieldHttpPort, kFieldRtspPort, N_("The HTTP and RTSP port are conflicted")},
        {kFieldHttpPort, kFieldRtpVideoPort, N_("The HTTP and RTP Video port are conflicted")},
        {kFieldHttpPort, kFieldRtcpVideoPort, N_("The HTTP and RTCP Video port are conflicted")},
        {kFieldHttpPort, kFieldRtpAudioPort, N_("The HTTP and RTP audio port are conflicted")},
        {kFieldHttpPort, kFieldRtcpAudioPort, N_("The HTTP and RTCP audio port are conflicted")},
        {kFieldRtspPort, kFieldRtpVideoPort, N_("The RTSP and RTP Video port are conflict")},
        {kFieldRtspPort, kFieldRtcpVideoPort, N_("The RTSP and RTCP Video port are conflict")},
        {kFieldRtspPort, kFieldRtpAudioPort, N_("The RTSP and RTP audio port are conflict")},
        {kFieldRtspPort, kFieldRtcpAudioPort, N_("The RTSP and RTCP audio port are conflict")},
        {kFieldRtpAudioPort, kFieldRtpVideoPort, N_("The RTP video and RTP audio port are conflict")},
    };
    // Every conflict rule is skipped when UPnP automatic forwarding is chosen.
    for (const Conflict& conflict : kConflicts)
        rules->push_back(Pair(conflict.first, FieldCheck::kNonEqual, conflict.second,
                              FieldCheckSkip::kUpnpAutoChosen, N_("Port Conflicts"), conflict.message));
}

void AddDdnsRules(std::vector<FieldRule>* rules) {
    // Every DDNS rule is skipped unless the enabled field's text is exactly kTrue.
    const FieldCheckSkip skip = FieldCheckSkip::kDdnsDisabled;
    rules->push_back(Length(kFieldDdnsHost, skip, 1, 256, false, N_("Hostname Error"),
                            N_("The hostname cannot be empty")));
    rules->push_back(Rule(kFieldDdnsHost, FieldCheck::kHostname, skip, N_("Hostname Error"),
                          N_("The format of hostname is incorrect")));
    rules->push_back(Rule(kFieldDdnsEmail, FieldCheck::kEmailFormat, skip, N_("Username Error"),
                          N_("The format of username(e-mail) is incorrect")));
    rules->push_back(Rule(kFieldDdnsKey, FieldCheck::kQmtxPassword, skip, N_("Password Error"),
                          N_("The format of password is incorrect.")));
    // The key gets a character rule, a length rule of 1 to 32, and an equality rule with its
    // confirmation.
    rules->push_back(Length(kFieldDdnsKey, skip, 1, 32, false, N_("Password Error"),
                            N_("The format of password is incorrect.")));
    rules->push_back(Pair(kFieldDdnsKey, FieldCheck::kEqual, kFieldDdnsKeyConfirm, skip, N_("Password Error"),
                          N_("Password and Confirm Password are dismatched")));
}

void AddWirelessRules(const FieldRuleDevice& device, std::vector<FieldRule>* rules) {
    rules->push_back(Rule(kFieldWirelessSsid, FieldCheck::kSsid, FieldCheckSkip::kNever,
                          N_("Invalid SSID Format"),
                          N_("Invalid SSID format! It should contain only a~z, A~Z, 0~9, /, -, _, =, +, * and "
                             "space characters.")));
    // Each of the four key fields gets a format rule and a length rule, all skipped unless WEP is
    // the chosen encryption.
    for (int32_t key = kFieldWirelessKey1; key < kFieldWirelessKey1 + 4; ++key) {
        rules->push_back(Rule(key, FieldCheck::kWepKey, FieldCheckSkip::kNotWep, N_("Invalid WEP Key Format"),
                              N_("Invalid WEP key format! It should contain only a~z, A~Z, and 0~9 characters.")));
        FieldRule length = Rule(key, FieldCheck::kWepKeyLength, FieldCheckSkip::kNotWep,
                                N_("Invalid WEP Key Format"), N_("Please enter exactly %d characters"));
        // The number is left at its default here; FieldRule_Message works it out from the key
        // length and key format choices at the time the message is made.
        length.numbered = true; // with the count the choices ask for
        rules->push_back(length);
    }
    struct WpaPage {
        FieldCheckSkip skip;
        const char* caption;
        const char* formatMessage;
    };
    // The pre-shared key rules are added twice, once per WPA kind. The encryption text equals at
    // most one of the two words, so at most one set applies at a time.
    const WpaPage kPages[] = {
        {FieldCheckSkip::kNotWpaPsk, N_("Invalid WPA Key Format"),
         N_("Invalid WPA key format! It should contain only a~z, A~Z, and 0~9 characters.")},
        {FieldCheckSkip::kNotWpa2Psk, N_("Invalid WPA2 Key Format"),
         N_("Invalid WPA2 key format! It should contain only a~z, A~Z, and 0~9 characters.")},
    };
    for (const WpaPage& page : kPages) {
        // The length must be 8 to 64; the utf8 flag follows the parameter-model setting, as it
        // does for the host name.
        rules->push_back(Length(kFieldWirelessPreSharedKey, page.skip, 8, 64, device.parameterModel, page.caption,
                                N_("Pre-Shared key must be 8~63 characters or 64 hex-characters.")));
        rules->push_back(
            Rule(kFieldWirelessPreSharedKey, FieldCheck::kWpaKey, page.skip, page.caption, page.formatMessage));
    }
}

// The choice indices of the WEP rules: 0 / 1 for the two words, -1 for anything else (which passes).
int ChoiceIndex(const std::string& text, const char* first, const char* second) {
    // With first "64" and second "128": "64" gives 0, "128" gives 1, and "" gives -1.
    return text == first ? 0 : text == second ? 1 : -1;
}

// The looked-up text is compared with the catalogue words as they stand.
int KeyLengthIndex(const FieldTextLookup& text) {
    return ChoiceIndex(text(kFieldWirelessKeyLength), kKeyLength64, kKeyLength128);
}

int KeyFormatIndex(const FieldTextLookup& text) {
    return ChoiceIndex(text(kFieldWirelessKeyFormat), kKeyFormatHex, kKeyFormatAscii);
}

} // namespace

int32_t FieldRules_HostNameLimit(const std::string& modelName) {
    // Matches substrings: a model name that contains any listed name anywhere gets the short limit
    // of 40; every other name gets 60.
    for (const char* model : brand::kShortHostNameModels) {
        if (modelName.find(model) != std::string::npos)
            return kShortHostNameLimit;
    }
    return kHostNameLimit;
}

FieldRuleDevice FieldRules_DeviceOf(const CServerKeeper& keeper) {
    FieldRuleDevice device;
    device.hostNameLimit = FieldRules_HostNameLimit(keeper.ModelName());
    device.parameterModel = keeper.IsParameterModel();
    // The alternate HTTP rules apply exactly when the keeper's alternate port is not 0.
    device.alternateHttpPort = keeper.Settings().alternateHttpPort != 0;
    device.httpPort = keeper.HttpPort();
    device.rtspPorts = keeper.Settings().rtspCapable;
    return device;
}

// The groups are added in page order, and within each field the rules keep the order they were
// pushed in: the host name's length rule comes before its character rule.
std::vector<FieldRule> FieldRules_ForDevice(const FieldRuleDevice& device) {
    std::vector<FieldRule> rules;
    AddSystemRules(device, &rules);
    AddNetworkRules(&rules);
    AddPortRules(device, &rules);
    AddDdnsRules(&rules);
    AddWirelessRules(device, &rules);
    return rules;
}

bool FieldRule_Skipped(const FieldRule& rule, const FieldTextLookup& text) {
    switch (rule.skip) {
    case FieldCheckSkip::kNever:
        return false;
    case FieldCheckSkip::kDhcpChosen:
        // Each skip compares the text with one fixed word, so any other text (blank included)
        // counts as not matching: DDNS counts as disabled unless its text is exactly kTrue.
        return text(kFieldDhcp) == kTrue;
    case FieldCheckSkip::kUpnpAutoChosen:
        return text(kFieldUpnpPortForwarding) == kUpnpAuto;
    case FieldCheckSkip::kDdnsDisabled:
        return text(kFieldDdnsEnabled) != kTrue;
    case FieldCheckSkip::kNotWep:
        return text(kFieldWirelessEncryption) != kEncryptionWep;
    case FieldCheckSkip::kNotWpaPsk:
        return text(kFieldWirelessEncryption) != kEncryptionWpaPsk;
    case FieldCheckSkip::kNotWpa2Psk:
        return text(kFieldWirelessEncryption) != kEncryptionWpa2Psk;
    }
    // A skip value outside the listed cases is never skipped.
    return false;
}

bool FieldRule_Passes(const FieldRule& rule, const FieldTextLookup& text) {
    // The field's text is read once; pair checks also read otherField, and the WEP checks also
    // read the key length and key format choices.
    const std::string value = text(rule.field);
    switch (rule.check) {
    case FieldCheck::kLength:
        return InputRule_Length(value, rule.minimum, rule.maximum, rule.utf8);
    case FieldCheck::kHostname:
        return InputRule_Hostname(value);
    case FieldCheck::kQmtxPassword:
        return InputRule_QmtxPassword(value);
    case FieldCheck::kEqual:
        return InputRule_Equal(value, text(rule.otherField));
    case FieldCheck::kNonEqual:
        return InputRule_NonEqual(value, text(rule.otherField));
    case FieldCheck::kEmailFormat:
        return InputRule_EmailFormat(value);
    case FieldCheck::kIpFormat:
        return InputRule_IpFormat(value, rule.allowEmpty);
    case FieldCheck::kTimeFormat:
        return InputRule_TimeFormat(value);
    case FieldCheck::kValue:
        return InputRule_Value(value, rule.value);
    case FieldCheck::kWpaKey:
        return InputRule_WpaKey(value);
    case FieldCheck::kWepKey:
        return InputRule_WepKey(value, KeyFormatIndex(text));
    case FieldCheck::kWepKeyLength:
        return InputRule_WepKeyLength(value, KeyLengthIndex(text), KeyFormatIndex(text));
    case FieldCheck::kSsid:
        return InputRule_Ssid(value);
    }
    // A check value outside the listed cases always fails.
    return false;
}

std::string FieldRule_Message(const FieldRule& rule, const FieldTextLookup& text,
                              const SettingsTranslator& translate) {
    // Without a translator the catalogue message is used as it stands.
    const std::string message = translate ? translate(rule.message) : rule.message;
    if (!rule.numbered)
        return message;
    int64_t number = rule.number;
    if (rule.check == FieldCheck::kWepKeyLength)
        number = InputRule_WepKeyLengthExpected(KeyLengthIndex(text), KeyFormatIndex(text)).value_or(0);
    // The format is one of this table's own messages (or its translation), never outside text.
    char formatted[512];
    // The number is passed as int for the message's %d or %u: a host name limit of 60 gives
    // "...maximum length of hostname is 60.". Longer results are cut to 511 characters.
    std::snprintf(formatted, sizeof formatted, message.c_str(), static_cast<int>(number));
    return formatted;
}
