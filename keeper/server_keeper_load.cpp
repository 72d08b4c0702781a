// The load: right after the login the keeper reads the device's settings in seven steps, and learns how the
// device spells booleans and wireless enumerations so that apply writes them back alike.
#include <cstdlib>
#include <string>
#include <utility>

#include "base/os_result.h"
#include "brand/brand.h"
#include "keeper/ddns_variant.h"
#include "keeper/device_generation.h"
#include "keeper/device_params.h"
#include "keeper/keeper_trace.h"
#include "keeper/server_keeper.h"
#include "keeper/value_styles.h"
#include "netenv/netenv_detector.h"

namespace {

// Field sizes of the reads, the terminator included.
constexpr uint32_t kVersionSize = 64;
constexpr uint32_t kTextSize = 128;
constexpr uint32_t kNetworkTypeSize = 15;
constexpr uint32_t kPppoeUserSize = 32;
constexpr uint32_t kPppoePasswordSize = 64;
constexpr uint32_t kAddressSize = 16;
constexpr uint32_t kResetIpSize = 129;

constexpr char kNoAddress[] = "0.0.0.0";
// A PPPoE device may not have its address yet: the store is reloaded this often before the load goes on.
constexpr uint32_t kPppoeAddressAttempts = 4;
// Matches settings_.networkType as the network step sets it on the parameter model, where "lan"
// gives 0 and any other word gives 1.
constexpr uint32_t kNetworkTypePppoe = 1;

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// Decimal, read up to the first non-digit: "8080x" gives 8080, and text that starts with no digit
// gives 0.
uint32_t Number(const std::string& text) {
    return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
}

// The access name of the mobile stream, by the stream kind of the device's capability word; kind 3 has
// none.
const char* MobileAccessNameParameter(uint32_t kind) {
    // Kind 3, and any kind not listed, gives nullptr, so the port step reads no access name.
    switch (kind) {
    case 0:
        return "network_rtsp_s0_accessname";
    case 1:
        return "mobile_accessname";
    case 2:
        return "network_rtsp_s1_accessname";
    case 4:
        return "network_rtsp_s2_accessname";
    default:
        return nullptr;
    }
}

} // namespace

// Runs the steps in table order, traces each code, and stops at the first nonzero one. The order
// matters: Init sets parameterModel_ and creates the DDNS getter, which the later steps use.
int32_t CServerKeeper::Load() {
    using Step = int32_t (CServerKeeper::*)();
    static const struct {
        const char* name;
        Step step;
    } kSteps[] = {
        {"LoadInfoFromServer_Init", &CServerKeeper::LoadInfoFromServer_Init},
        {"LoadInfoFromServer_Sys", &CServerKeeper::LoadInfoFromServer_Sys},
        {"LoadInfoFromServer_Network", &CServerKeeper::LoadInfoFromServer_Network},
        {"LoadInfoFromServer_DDNS", &CServerKeeper::LoadInfoFromServer_DDNS},
        {"LoadInfoFromServer_Port", &CServerKeeper::LoadInfoFromServer_Port},
        {"LoadInfoFromServer_UPnP", &CServerKeeper::LoadInfoFromServer_UPnP},
        {"LoadInfoFromServer_Wireless", &CServerKeeper::LoadInfoFromServer_Wireless},
    };
    for (const auto& entry : kSteps) {
        const int32_t result = (this->*entry.step)();
        Trace(KeeperTrace_Code(entry.name, result));
        if (result)
            return result;
    }
    return SERVER_OK;
}

int32_t CServerKeeper::LoadInfoFromServer_Init() {
    uint32_t parameterModel = 0;
    int32_t result = ServerManager_IsParameterModel(manager_, &parameterModel);
    if (result)
        return result;
    // Any nonzero answer counts as the parameter model.
    parameterModel_ = parameterModel != 0;
    Trace("[CServerKeeper] Load Info from server, is new model:" + std::to_string(parameterModel_ ? 1 : 0));

    if ((result = DeviceParams_Read(manager_, "system_info_firmwareversion", kVersionSize, &firmwareVersion_)))
        return result;

    // An unknown generation is shown to the user and ends the load with OS_FAIL before any DDNS
    // objects are made.
    generation_ = DeviceGeneration_FromFirmware(firmwareVersion_, parameterModel_);
    if (generation_ == kDeviceGenerationUnknown) {
        services_.prompter->Show(PromptInformation(N_("Message"), N_("Unknown camera type !")));
        return OS_FAIL;
    }
    // The old pair is dropped before the variant for this generation is built on the current
    // manager.
    ddnsGetter_.reset();
    ddnsSetter_.reset();
    DdnsVariant ddns = DdnsVariant_ForGeneration(generation_, manager_);
    ddnsGetter_ = std::move(ddns.getter);
    ddnsSetter_ = std::move(ddns.setter);
    // The OEM form is chosen when the firmware version contains either of the two brand tags.
    ddnsGetter_->SetOemForm(Contains(firmwareVersion_, brand::kOemFirmwareTags[0]) ||
                            Contains(firmwareVersion_, brand::kOemFirmwareTags[1]));
    firstProductLine_ = DeviceGeneration_HasProductLinePrefix(firmwareVersion_, 0);
    secondProductLine_ = DeviceGeneration_HasProductLinePrefix(firmwareVersion_, 1);

    // Only a readable value of the build's own brand sets the flag; anything else clears it.
    std::string brandValue;
    // A failed read clears the flag without failing the load.
    derivativeBrand_ = DeviceParams_Read(manager_, "capability_derivative_brand", kVersionSize, &brandValue) ==
                           SERVER_OK &&
                       brandValue == brand::kDerivativeBrandValue;
    return SERVER_OK;
}

int32_t CServerKeeper::LoadInfoFromServer_Sys() {
    int32_t result = DeviceParams_Read(manager_, "system_hostname", kTextSize, &settings_.hostName);
    if (result)
        return result;
    std::string interval;
    if ((result = DeviceParams_Read(manager_, "system_updateinterval", kTextSize, &interval)))
        return result;
    // "0" maps to the apply's keep mode (0); any other interval maps to its automatic mode (3).
    settings_.dateTimeMode = interval == "0" ? 0 : 3;
    return SERVER_OK;
}

int32_t CServerKeeper::LoadInfoFromServer_Network() {
    std::string type;
    int32_t result = DeviceParams_Read(manager_, "network_type", kNetworkTypeSize, &type);
    // A device without network_type has no PPPoE: its type becomes 0, and the PPPoE user and
    // password are not read.
    if (DeviceParams_IsMissing(result)) {
        settings_.networkType = 0;
        settings_.pppoeCapable = false;
    } else if (result) {
        return result;
    } else {
        settings_.pppoeCapable = true;
        // The parameter model spells the type as a word, while older models give a number, so "1"
        // gives 1.
        if (parameterModel_)
            settings_.networkType = type == "lan" ? 0 : 1;
        else
            settings_.networkType = Number(type);
        if ((result = DeviceParams_Read(manager_, "network_pppoe_user", kPppoeUserSize, &settings_.pppoeUser)))
            return result;
        if ((result = DeviceParams_Read(manager_, "network_pppoe_pass", kPppoePasswordSize,
                                        &settings_.pppoePassword)))
            return result;
    }
    loadedPppoe_ = {settings_.networkType, settings_.pppoeUser, settings_.pppoePassword};

    // Runs after the type is known, because LoadAddress decides from pppoeCapable and networkType
    // whether to retry.
    if ((result = LoadAddress()))
        return result;

    const struct {
        const char* name;
        std::string* field;
    } addresses[] = {
        {"network_subnet", &settings_.subnetMask},
        {"network_router", &settings_.router},
        {"network_dns1", &settings_.dns1},
        {"network_dns2", &settings_.dns2},
    };
    // Read in table order, and the first failure returns at once; fields read before it keep their
    // new values.
    for (const auto& address : addresses) {
        if ((result = DeviceParams_Read(manager_, address.name, kAddressSize, address.field)))
            return result;
    }

    std::string resetIp;
    if ((result = DeviceParams_Read(manager_, "network_resetip", kResetIpSize, &resetIp)))
        return result;
    bool dhcp = false;
    // The spelling of network_resetip both records how this device writes booleans and gives the
    // DHCP flag. An unrecognised spelling fails the load and leaves settings_.dhcp as it was.
    booleanStyle_ = BooleanStyle_Of(resetIp, &dhcp);
    if (booleanStyle_ == BooleanStyle::kUnknown)
        return SERVER_KEEPER_E_NOT_BOOLEAN;
    settings_.dhcp = dhcp;

    // IpText() may by now be the device's own address, if LoadAddress took it.
    settings_.loadedIp = IpText();
    settings_.privateAddress = NetenvDetector_IsPrivateIP(settings_.loadedIp.c_str()) == 1;
    return SERVER_OK;
}

// The device's own address replaces the one it was found at when it answers echo there. A PPPoE device
// may report 0.0.0.0 until its link is up: the store is then reloaded a few times, a pause apart. Every
// attempt is made, also after an address was taken.
int32_t CServerKeeper::LoadAddress() {
    const bool pppoe = settings_.pppoeCapable && settings_.networkType == kNetworkTypePppoe;
    // Four attempts for a PPPoE device and one for any other.
    const uint32_t attempts = pppoe ? kPppoeAddressAttempts : 1;
    for (uint32_t attempt = 0; attempt < attempts; ++attempt) {
        bool cut = false;
        // A read error or a reported cut fails the load on any attempt, even after an earlier
        // attempt took an address.
        int32_t result = DeviceParams_Read(manager_, "network_ipaddress", kAddressSize, &settings_.ipAddress, &cut);
        if (result)
            return result;
        if (cut)
            return OS_FAIL;
        if (settings_.ipAddress == kNoAddress) {
            // 0.0.0.0 is no address to reach the device at (on Linux it even answers echo, locally).
            if (pppoe) {
                if ((result = ServerManager_GetRemoteConfigBlock(manager_)))
                    return result;
                Sleep(services_.waits.addressReloadPauseMs);
            }
            continue;
        }
        // An echo result of 0 counts as an answer. With no probe, ipText_ is never replaced. The
        // lock is taken because OnDiscovery also writes ipText_ under addressLock_.
        if (services_.echoProbe &&
            services_.echoProbe(services_.waits.aliveEchoMs, settings_.ipAddress.c_str(), 0) == 0) {
            std::lock_guard<std::mutex> lock(addressLock_);
            ipText_ = settings_.ipAddress;
        }
    }
    return SERVER_OK;
}

int32_t CServerKeeper::LoadInfoFromServer_DDNS() {
    DdnsSettings& ddns = settings_.ddns;
    // Reset on every load, so an unsupported device leaves all DDNS fields at their defaults.
    ddns = DdnsSettings{};
    IDDNSGetter& getter = *ddnsGetter_;
    ddns.supported = getter.Supported();
    if (!ddns.supported)
        return SERVER_OK;
    ddns.enabled = getter.Enabled();

    uint32_t code = 0;
    std::string server;
    // The four reads are chained: the first error skips the rest and becomes the result.
    int32_t result = getter.Provider(&code, &server);
    if (!result)
        result = getter.HostName(&ddns.hostName);
    if (!result)
        result = getter.User(&ddns.user);
    if (!result)
        result = getter.Key(&ddns.key);
    if (result)
        return result;

    // Maps the getter's provider code to the provider text used by the settings. Provider A gets
    // "26" with the brand's public update host. Any unlisted code becomes "24" with the server the
    // device reported, marked as custom.
    switch (code) {
    case kDdnsGetterMakerService:
        ddns.provider = "5";
        break;
    case kDdnsGetterOtherProviderA:
        ddns.provider = "26";
        ddns.server = brand::kPublicDdnsUpdateHost;
        ddns.customServer = true;
        break;
    case kDdnsGetterOtherProviderB:
        ddns.provider = "2";
        break;
    case kDdnsGetterOtherProviderC:
        ddns.provider = "1";
        break;
    default:
        ddns.provider = "24";
        ddns.server = server;
        ddns.customServer = true;
        break;
    }
    return SERVER_OK;
}

int32_t CServerKeeper::LoadInfoFromServer_Port() {
    std::string value;
    int32_t result = SERVER_OK;
    // Only the parameter model has the alternate port and the audio capability; on other models
    // the port stays 0.
    settings_.alternateHttpPort = 0;
    if (parameterModel_) {
        result = DeviceParams_Read(manager_, "network_http_alternateport", kTextSize, &value);
        // A missing alternate port means 0, but any other read error fails the step.
        if (result && !DeviceParams_IsMissing(result))
            return result;
        settings_.alternateHttpPort = result ? 0 : Number(value);
        // A device that cannot say whether it has audio input is taken to have none.
        result = DeviceParams_Read(manager_, "capability_naudioin", kTextSize, &value);
        // A value starting with "0" means no audio input: "0" sets noAudio, while "1" clears it.
        settings_.noAudio = result != SERVER_OK || value.rfind("0", 0) == 0;
    }

    result = DeviceParams_Read(manager_, "network_rtsp_port", kTextSize, &value);
    // Without an RTSP port the RTP ports and the access name are not read, and those fields keep
    // their earlier values.
    if (DeviceParams_IsMissing(result)) {
        settings_.rtspCapable = false;
        return SERVER_OK;
    }
    if (result)
        return result;
    settings_.rtspCapable = true;
    settings_.rtspPort = Number(value);

    if ((result = DeviceParams_Read(manager_, "network_rtp_videoport", kTextSize, &value)))
        return result;
    settings_.rtpVideoPort = Number(value);
    // The audio port is read only when the device has audio input.
    if (!settings_.noAudio) {
        if ((result = DeviceParams_Read(manager_, "network_rtp_audioport", kTextSize, &value)))
            return result;
        settings_.rtpAudioPort = Number(value);
    }
    // The access name read's result becomes the result of the whole step.
    if (const char* accessName = MobileAccessNameParameter(mobileStreamKind_))
        return DeviceParams_Read(manager_, accessName, kTextSize, &settings_.mobileAccessName);
    return SERVER_OK;
}

int32_t CServerKeeper::LoadInfoFromServer_UPnP() {
    std::string value;
    const int32_t result = DeviceParams_Read(manager_, "upnpportforwarding_enable", kTextSize, &value);
    // A device without the parameter has no UPnP and is recorded as disabled.
    if (DeviceParams_IsMissing(result)) {
        settings_.upnpCapable = false;
        settings_.upnpEnabled = false;
        return SERVER_OK;
    }
    if (result)
        return result;
    settings_.upnpCapable = true;
    // Whether the value counts as true is decided by BooleanStyle_IsTrueWord.
    settings_.upnpEnabled = BooleanStyle_IsTrueWord(value);
    return SERVER_OK;
}
