/*
 * Translates between the wizard's numbered text fields and the keeper's typed settings. GetField
 * reads every value from the keeper's current settings and turns numbers and flags into the texts
 * the pages show. SetField picks one of five setters by the field's number range. System, network
 * and port fields reach the keeper at once. The manual date and time, the DDNS settings and the
 * wireless record wait in members until their commit field is set, so a page must set its staged
 * fields before the commit. Wireless choice words pass through the optional translator in both
 * directions, so a page must send back exactly the words it was shown.
 */
#include "settings/data_provider.h"

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <iterator>

#include "base/os_result.h"
#include "brand/brand.h"
#include "settings/setting_fields.h"
#include "settings/setting_texts.h"

namespace {

using namespace setting_texts;

// Date-and-time modes as the keeper numbers them.
constexpr uint32_t kModeKeep = 0;
constexpr uint32_t kModeSync = 1;
constexpr uint32_t kModeManual = 2;
constexpr uint32_t kModeAuto = 3;

// Network types passed to SetNetworkType: the PPPoE account fields choose PPPoE, and the IP
// address and DHCP fields choose the LAN.
constexpr uint32_t kNetworkLan = 0;
constexpr uint32_t kNetworkPppoe = 1;

// The DDNS provider codes the wizard offers: the maker's service with its own domain, or a custom server.
constexpr char kProviderMaker[] = "5";
constexpr char kProviderCustom[] = "24";

// The manual date and time hand over exactly "YYYY/MM/DD" and "hh:mm:ss".
constexpr size_t kDateLength = 10;
constexpr size_t kTimeLength = 8;

// The longest texts the wireless record holds; a longer text is not staged.
constexpr size_t kSsidMax = 32;
constexpr size_t kWepKeyMax = 26;
constexpr size_t kPreSharedKeyMax = 64;

// Number of WEP keys; the key fields are this many consecutive numbers from kFieldWirelessKey1,
// and the default-key names run from 1 to this count.
constexpr int kDefaultKeyCount = 4;

// The decimal number at the start of `text` (leading blanks skipped); false when there is none.
bool LeadingDecimal(const std::string& text, unsigned long* value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    *value = std::strtoul(begin, &end, 10);
    // strtoul skips leading blanks, so end moves past begin only when at least one digit was read:
    // " 128 bit" yields 128 and true, "bits" yields 0 and false.
    return end != begin;
}

// A port text as the ports page gives it; a text that is no number reads as 0, which the keeper ignores.
uint32_t PortValue(const std::string& text) {
    unsigned long value = 0;
    LeadingDecimal(text, &value);
    // No range is checked here: "70000" reaches the keeper as 70000, and "abc" reaches it as 0.
    return static_cast<uint32_t>(value);
}


// The network type is set before the value, so when both calls fail the type's status wins:
// FirstFailure(OS_OK, s) is s, and FirstFailure(f, OS_OK) is f.
int32_t FirstFailure(int32_t first, int32_t second) { return first != OS_OK ? first : second; }

// Everything before the first dot, or the whole name when there is none: "cam.example.net" gives
// "cam".
std::string HostPart(const std::string& name) { return name.substr(0, name.find('.')); }

// "cam.example.net" gives "example.net" without the dot, which SetDdnsField adds back to the
// suffix; a name without a dot is returned whole.
std::string DomainPart(const std::string& name) {
    const size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

// The current local time as "hh:mm:ss", eight characters, which matches what the time commit
// keeps; the 16-byte buffer leaves room for the terminator.
std::string LocalTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16] = {};
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

// One function builds both the shown default-key choice and the names SetWirelessField matches
// against, so the two always agree: key 2 gives the prefix followed by "2".
std::string DefaultKeyName(unsigned key) { return kDefaultKeyPrefix + std::to_string(key); }

} // namespace

// Only references are kept. GetField reads the keeper each time, so values staged here show up in
// reads only after a commit has changed the keeper.
DataProvider::DataProvider(ISettingsKeeper& keeper, bool routerForwardsPorts, IUserPrompter& prompter,
                           SettingsTranslator translate)
    : keeper_(keeper), routerForwardsPorts_(routerForwardsPorts), prompter_(prompter),
      translate_(std::move(translate)) {
    // The staged record starts empty but keeps how this device writes its key length.
    wireless_.keyLengthSuffix = keeper_.Settings().wirelessConfig.keyLengthSuffix;
}

DataProvider::DataProvider(std::unique_ptr<ISettingsKeeper> ownedKeeper, bool routerForwardsPorts,
                           IUserPrompter& prompter, SettingsTranslator translate)
    : DataProvider(*ownedKeeper, routerForwardsPorts, prompter, std::move(translate)) {
    // The delegated constructor has already bound keeper_ to the heap object. Moving the pointer
    // afterwards leaves that object in place, so the reference stays valid for the provider's
    // lifetime.
    ownedKeeper_ = std::move(ownedKeeper);
}

DataProvider::~DataProvider() = default;

std::string DataProvider::Word(const char* word) const { return translate_ ? translate_(word) : word; }

std::string DataProvider::GetField(int32_t field) {
    const DeviceSettings& settings = keeper_.Settings();
    const TWirelessConfig& wireless = settings.wirelessConfig;
    switch (field) {
    case kFieldHostName:
        return settings.hostName;
    case kFieldRootPassword:
    case kFieldConfirmPassword:
        // Both password fields show the login password, so the confirmation starts equal to the
        // password.
        return keeper_.LoginPassword();
    case kFieldDateTimeMode:
        switch (settings.dateTimeMode) {
        case kModeKeep:
            return kDateTimeKeep;
        case kModeSync:
            return kDateTimeSync;
        case kModeManual:
            return kDateTimeManual;
        case kModeAuto:
            return kDateTimeAuto;
        default:
            // A stored mode outside 0 to 3 matches none of the four choices.
            return kNoRadio;
        }
    case kFieldTime:
        return LocalTimeText();
    case kFieldPppoeUser:
        return settings.pppoeUser;
    case kFieldPppoePassword:
        return settings.pppoePassword;
    case kFieldIpAddress:
        return settings.ipAddress;
    case kFieldSubnetMask:
        return settings.subnetMask;
    case kFieldRouter:
        return settings.router;
    case kFieldDns1:
        return settings.dns1;
    case kFieldDns2:
        return settings.dns2;
    case kFieldDhcp:
        return settings.dhcp ? kTrue : kFalse;
    case kFieldHttpPort:
        // An alternate port of 8080 shows "8080"; an alternate port of 0 means there is none, and
        // the keeper's HTTP port is shown instead.
        return std::to_string(settings.alternateHttpPort != 0 ? settings.alternateHttpPort : keeper_.HttpPort());
    case kFieldRtspPort:
        return std::to_string(settings.rtspPort);
    case kFieldRtpVideoPort:
        return std::to_string(settings.rtpVideoPort);
    case kFieldRtcpVideoPort:
        // RTCP ports have no setting of their own; they are always shown as the RTP port plus one,
        // so RTP video 5000 shows RTCP 5001. SetPortField ignores them.
        return std::to_string(settings.rtpVideoPort + 1);
    case kFieldRtpAudioPort:
        return std::to_string(settings.rtpAudioPort);
    case kFieldRtcpAudioPort:
        return std::to_string(settings.rtpAudioPort + 1);
    case kFieldUpnpPortForwarding:
        // What the router can do decides, not what the device is set to.
        return routerForwardsPorts_ ? kUpnpAuto : kUpnpManual;
    case kFieldDdnsHost:
    case kFieldDdnsHostShown:
        // Both host fields show only the label before the first dot.
        return HostPart(settings.ddns.hostName);
    case kFieldDdnsDomain:
        // For the maker's provider the brand domain is always shown, whatever domain the stored
        // name carries.
        return settings.ddns.provider == kProviderCustom ? DomainPart(settings.ddns.hostName)
                                                          : brand::kMakerDdnsDomain;
    case kFieldDdnsEmail:
        return settings.ddns.user;
    case kFieldDdnsKey:
    case kFieldDdnsKeyConfirm:
        return settings.ddns.key;
    case kFieldDdnsServer:
        return settings.ddns.server;
    case kFieldDdnsProvider:
        // Any provider code other than the custom one is shown as the maker's service.
        return settings.ddns.provider == kProviderCustom ? kDdnsProviderCustom : kDdnsProviderMaker;
    case kFieldDdnsEnabled:
        return settings.ddns.enabled ? kTrue : kFalse;
    case kFieldWirelessSsid:
        return wireless.ssid;
    case kFieldWirelessChannel:
        return std::to_string(wireless.channel);
    case kFieldWirelessMode:
    case kFieldWirelessEncryption:
    case kFieldWirelessAuthentication:
    case kFieldWirelessKeyLength:
    case kFieldWirelessKeyFormat:
    case kFieldWirelessAlgorithm:
        return GetWirelessChoice(field);
    case kFieldWirelessPreSharedKey:
        return wireless.preSharedKey;
    case kFieldWirelessDefaultKey:
        // A default key of 0 is shown as key 1.
        return DefaultKeyName(wireless.defaultKey == 0 ? 1 : wireless.defaultKey);
    default:
        // kFieldWirelessKey1 + 2 reads keys[2].
        if (field >= kFieldWirelessKey1 && field < kFieldWirelessKey1 + kDefaultKeyCount)
            return wireless.keys[field - kFieldWirelessKey1];
        // The date (a picker shows today) and the commit fields have no text.
        return std::string();
    }
}

std::string DataProvider::GetWirelessChoice(int32_t field) const {
    const TWirelessConfig& wireless = keeper_.Settings().wirelessConfig;
    switch (field) {
    case kFieldWirelessMode:
        return Word(wireless.mode == 1 ? kInfrastructure : kAdHoc);
    case kFieldWirelessEncryption: {
        static const char* const kWords[] = {kEncryptionNone, kEncryptionWep, kEncryptionWpaPsk,
                                             kEncryptionWpa2Psk};
        // An encryption code of 4 or more yields an empty text instead of reading past the table.
        return wireless.encryption < std::size(kWords) ? Word(kWords[wireless.encryption]) : std::string();
    }
    case kFieldWirelessAuthentication:
        // Authentication 1 is open and 2 is shared; every other code, 0 included, shows as
        // automatic.
        return Word(wireless.authentication == 1 ? kAuthOpen : wireless.authentication == 2 ? kAuthShared
                                                                                            : kAuthAuto);
    case kFieldWirelessKeyLength:
        // Any key length other than 64 shows as 128.
        return Word(wireless.keyLength == 64 ? kKeyLength64 : kKeyLength128);
    case kFieldWirelessKeyFormat:
        return Word(wireless.keyFormat == 1 ? kKeyFormatHex : kKeyFormatAscii);
    case kFieldWirelessAlgorithm:
        switch (wireless.algorithm) {
        case 1:
            return Word(kAlgorithmTkip);
        case 2:
            return Word(kAlgorithmAes);
        case 3:
            return Word(kAlgorithmTkipAes);
        default:
            return Word(kEncryptionNone);
        }
    default:
        return std::string();
    }
}

// The dispatch depends on the fields being numbered in ascending groups: each group ends where the
// next one's first field begins, and everything from kFieldWirelessSsid up goes to the wireless
// setter. A new field must be numbered inside its group's range, or it reaches the wrong setter.
int32_t DataProvider::SetField(int32_t field, const std::string& text) {
    if (field < kFieldPppoeUser)
        return SetSystemField(field, text);
    if (field < kFieldHttpPort)
        return SetNetworkField(field, text);
    if (field < kFieldDdnsHost)
        return SetPortField(field, text);
    if (field < kFieldWirelessSsid)
        return SetDdnsField(field, text);
    return SetWirelessField(field, text);
}

// A refusal of the host name or root password is shown to the user through the prompter, as well
// as being returned.
int32_t DataProvider::SetSystemField(int32_t field, const std::string& text) {
    switch (field) {
    case kFieldHostName: {
        const int32_t status = keeper_.SetHostName(text);
        if (status != OS_OK)
            prompter_.Show(PromptError(N_("Hostname Setting Error"),
                                       N_("Hostname setting error! Please check your input.")));
        return status;
    }
    case kFieldRootPassword: {
        const int32_t status = keeper_.SetRootPassword(text);
        if (status != OS_OK)
            prompter_.Show(PromptError(N_("Root Password Setting Error"),
                                       N_("Root password setting error! Please check your input.")));
        return status;
    }
    case kFieldDateTimeMode: {
        uint32_t mode = 0;
        // An unknown word returns OS_FAIL and leaves the staged mode as it was.
        if (text == kDateTimeAuto)
            mode = kModeAuto;
        else if (text == kDateTimeKeep)
            mode = kModeKeep;
        else if (text == kDateTimeSync)
            mode = kModeSync;
        else if (text == kDateTimeManual)
            mode = kModeManual;
        else
            return OS_FAIL;
        // The mode starts at 0 (keep), so a commit without an earlier mode field sends nothing.
        dateTimeMode_ = mode;
        // The keeper takes the manual mode together with its date and time, at the commit.
        return mode == kModeManual ? OS_OK : keeper_.SetDateTimeMode(mode);
    }
    case kFieldDate:
        date_ = text;
        return OS_OK;
    case kFieldTime:
        time_ = text;
        return OS_OK;
    case kFieldDateTimeCommit:
        if (dateTimeMode_ != kModeManual)
            return OS_OK;
        // Longer texts are cut: a time of "12:30:45.5" goes out as "12:30:45". Shorter texts go
        // out as they are.
        return keeper_.SetManualDateTime(date_.substr(0, kDateLength), time_.substr(0, kTimeLength));
    default: // the password confirmation only shows the password
        return OS_OK;
    }
}

// The account fields choose PPPoE and the address fields the LAN before their value is set, whatever the
// outcome; a field reports the first refusal.
int32_t DataProvider::SetNetworkField(int32_t field, const std::string& text) {
    int32_t typeStatus = OS_OK;
    switch (field) {
    case kFieldPppoeUser:
        typeStatus = keeper_.SetNetworkType(kNetworkPppoe);
        return FirstFailure(typeStatus, keeper_.SetPppoeUser(text));
    case kFieldPppoePassword:
        typeStatus = keeper_.SetNetworkType(kNetworkPppoe);
        return FirstFailure(typeStatus, keeper_.SetPppoePassword(text));
    case kFieldIpAddress:
        typeStatus = keeper_.SetNetworkType(kNetworkLan);
        return FirstFailure(typeStatus, keeper_.SetIpAddress(text));
    case kFieldSubnetMask:
        // Mask, gateway and DNS leave the network type alone and apply to whichever type is
        // chosen.
        return keeper_.SetSubnetMask(text);
    case kFieldRouter:
        return keeper_.SetRouter(text);
    case kFieldDns1:
        return keeper_.SetDns1(text);
    case kFieldDns2:
        return keeper_.SetDns2(text);
    case kFieldDhcp:
        typeStatus = keeper_.SetNetworkType(kNetworkLan);
        // DHCP turns on only for the exact kTrue text; any other text turns it off.
        return FirstFailure(typeStatus, keeper_.SetDhcp(text == kTrue));
    default:
        return OS_OK;
    }
}

int32_t DataProvider::SetPortField(int32_t field, const std::string& text) {
    switch (field) {
    case kFieldHttpPort:
        return keeper_.SetHttpPort(PortValue(text));
    case kFieldRtspPort:
        return keeper_.SetRtspPort(PortValue(text));
    case kFieldRtpVideoPort:
        return keeper_.SetRtpVideoPort(PortValue(text));
    case kFieldRtpAudioPort:
        return keeper_.SetRtpAudioPort(PortValue(text));
    case kFieldUpnpPortForwarding:
        // Only the exact kUpnpAuto text turns forwarding on.
        return keeper_.SetUpnpPortForwarding(text == kUpnpAuto);
    default: // the RTCP ports follow the RTP ports
        return OS_OK;
    }
}

int32_t DataProvider::SetDdnsField(int32_t field, const std::string& text) {
    switch (field) {
    case kFieldDdnsHost:
        // The page saves the domain first, so the suffix is known here.
        ddnsHostName_ = text + ddnsDomainSuffix_;
        return OS_OK;
    case kFieldDdnsDomain:
        // The suffix always gets one leading dot: "example.net" and ".example.net" both become
        // ".example.net", and an empty text becomes ".".
        ddnsDomainSuffix_ = (!text.empty() && text[0] == '.') ? text : "." + text;
        return OS_OK;
    case kFieldDdnsEmail:
        ddnsEmail_ = text;
        return OS_OK;
    case kFieldDdnsKey:
        ddnsKey_ = text;
        return OS_OK;
    case kFieldDdnsServer:
        ddnsServer_ = text;
        return OS_OK;
    case kFieldDdnsProvider:
        // Any text other than the maker's word selects the custom code.
        ddnsProvider_ = text == kDdnsProviderMaker ? kProviderMaker : kProviderCustom;
        return OS_OK;
    case kFieldDdnsEnabled:
        ddnsEnabled_ = text == kTrue;
        return OS_OK;
    case kFieldDdnsCommit:
        // A disabled commit only switches DDNS off; the staged values stay in the members and do
        // not reach the keeper.
        if (!ddnsEnabled_)
            return keeper_.SetDdnsEnabled(false);
        return keeper_.SetDdnsSettings(ddnsProvider_, ddnsServer_, ddnsHostName_, ddnsEmail_, ddnsKey_);
    default: // the key confirmation and the shown host only show
        return OS_OK;
    }
}

int32_t DataProvider::SetWirelessField(int32_t field, const std::string& text) {
    switch (field) {
    case kFieldWirelessSsid:
        // A longer SSID is dropped silently with OS_OK, and the earlier staged SSID goes out at
        // the commit.
        if (text.size() <= kSsidMax)
            wireless_.ssid = text;
        return OS_OK;
    case kFieldWirelessChannel:
        // The channel number is cut to 16 bits; a text that is no number stages channel 0.
        wireless_.channel = static_cast<uint16_t>(PortValue(text));
        return OS_OK;
    case kFieldWirelessMode:
    case kFieldWirelessEncryption:
    case kFieldWirelessAuthentication:
    case kFieldWirelessKeyLength:
    case kFieldWirelessKeyFormat:
    case kFieldWirelessAlgorithm:
        return SetWirelessChoice(field, text);
    case kFieldWirelessPreSharedKey:
        if (text.size() <= kPreSharedKeyMax)
            wireless_.preSharedKey = text;
        return OS_OK;
    case kFieldWirelessDefaultKey:
        // A text that matches none of the names leaves the default key unchanged.
        for (unsigned key = 1; key <= kDefaultKeyCount; ++key) {
            if (text == DefaultKeyName(key))
                wireless_.defaultKey = static_cast<uint16_t>(key);
        }
        return OS_OK;
    case kFieldWirelessCommit:
        // The whole staged record is sent. Members that no field set since construction go out
        // with their initial values, not with what the keeper held.
        return keeper_.SetWirelessConfig(wireless_);
    default:
        if (field >= kFieldWirelessKey1 && field < kFieldWirelessKey1 + kDefaultKeyCount) {
            // Keys longer than 26 characters are dropped, and the earlier staged key is kept.
            if (text.size() <= kWepKeyMax)
                wireless_.keys[field - kFieldWirelessKey1] = text;
        }
        // Any other number is no field: nothing to do.
        return OS_OK;
    }
}

// The choices offer only their translated words; a text that is none of them leaves the staged value as
// it was (except the mode, where anything but ad-hoc means infrastructure).
int32_t DataProvider::SetWirelessChoice(int32_t field, const std::string& text) {
    // Compares with the translated word, so a page must send the same words that GetWirelessChoice
    // produced.
    auto is = [&](const char* word) { return text == Word(word); };
    switch (field) {
    case kFieldWirelessMode:
        // Mode code 2 is ad hoc and 1 is infrastructure, matching how GetWirelessChoice reads the
        // mode back.
        wireless_.mode = is(kAdHoc) ? 2 : 1;
        break;
    case kFieldWirelessEncryption: {
        const char* const words[] = {kEncryptionNone, kEncryptionWep, kEncryptionWpaPsk, kEncryptionWpa2Psk};
        // The encryption code is the word's index in this table, the same order GetWirelessChoice
        // reads: WEP is 1.
        for (uint32_t code = 0; code < std::size(words); ++code) {
            if (is(words[code]))
                wireless_.encryption = code;
        }
        break;
    }
    case kFieldWirelessAuthentication:
        if (is(kAuthOpen))
            wireless_.authentication = 1;
        else if (is(kAuthShared))
            wireless_.authentication = 2;
        else if (is(kAuthAuto))
            wireless_.authentication = 3;
        break;
    case kFieldWirelessKeyLength: {
        // The number the text begins with, also when a translation puts it elsewhere in the word.
        unsigned long bits = 0;
        if (is(kKeyLength64))
            wireless_.keyLength = 64;
        else if (is(kKeyLength128))
            wireless_.keyLength = 128;
        else if (LeadingDecimal(text, &bits))
            wireless_.keyLength = static_cast<int16_t>(bits);
        break;
    }
    case kFieldWirelessKeyFormat:
        if (is(kKeyFormatHex))
            wireless_.keyFormat = 1;
        else if (is(kKeyFormatAscii))
            wireless_.keyFormat = 2;
        break;
    case kFieldWirelessAlgorithm:
        if (is(kAlgorithmTkip))
            wireless_.algorithm = 1;
        else if (is(kAlgorithmAes))
            wireless_.algorithm = 2;
        break;
    default:
        break;
    }
    // The result is OS_OK even when no word matched; the only effect of a bad text is the
    // unchanged staged value.
    return OS_OK;
}
