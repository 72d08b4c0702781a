// setrova-cli info: connects to one device as the setup wizard does (the server keeper: login with its
// prompts, then the load of the device's settings) and prints what was loaded, as lines or as JSON.
#include <arpa/inet.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/cli_prompter.h"
#include "cli/commands.h"
#include "cli/device_search.h"
#include "cli/device_session.h"
#include "cli/json_text.h"
#include "cli/neighbour_mac.h"
#include "cli/terminal_text.h"
#include "keeper/server_keeper.h"
#include "netenv/net_utility.h"

namespace {

constexpr const char* kCommand = "info";
constexpr const char* kUsage =
    "usage: setrova-cli info --mac MAC | --host HOST  [--json] [--show-secret NAME]... [--yes] [--seconds S]\n"
    "                        [connection options]\n"
    "  Logs in as the setup wizard does and prints the settings it loads from the device.\n"
    "  --mac MAC          the device, found by a search of S seconds (default 3), like discover --mac\n"
    "  --host HOST        the device's dotted IPv4 address on a local network of this PC; its MAC (which\n"
    "                     the login needs) is read from the PC's neighbour table after a first request\n"
    "  --json             prints one JSON object\n"
    "  --show-secret NAME prints the secret NAME instead of (hidden): password, pppoe_password, ddns_key,\n"
    "                     wep_key1 to wep_key4, pre_shared_key\n"
    "  --yes              answers Yes when a failed connection asks whether to try again (else No)\n"
    "  The password is tried empty first; when the device refuses it, the one of --password-file or\n"
    "  --password is tried once, or the terminal asks for it (up to three times).\n";
constexpr double kDefaultSeconds = 3;
constexpr double kMaxSeconds = 3600;
constexpr uint32_t kFirstRequestSize = 4096;

const char* const kSecretNames[] = {"password", "pppoe_password", "ddns_key", "wep_key1",
                                    "wep_key2", "wep_key3",       "wep_key4", "pre_shared_key"};

struct InfoOptions {
    DeviceOptions device;
    std::string mac; // normalised, empty with --host
    double seconds = kDefaultSeconds;
    bool json = false;
    bool yes = false;
    std::set<std::string> shownSecrets;
};

int UsageError(const std::string& message) {
    std::fprintf(stderr, "setrova-cli info: %s\n%s%s", message.c_str(), kUsage, kConnectionUsage);
    return 2;
}

bool IsSecretName(const std::string& name) {
    for (const char* secret : kSecretNames) {
        if (name == secret)
            return true;
    }
    return false;
}

// 0 when parsed, else the exit status (2 for usage errors, 0 after --help with *done).
int ParseOptions(int argc, char** argv, InfoOptions* options, bool* done) {
    *done = false;
    for (int i = 0; i < argc; ++i) {
        std::string error;
        const int taken = ParseConnectionOption(argc, argv, &i, &options->device, &error);
        if (taken < 0)
            return UsageError(error);
        if (taken)
            continue;
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--mac") {
            if (!hasValue || !DeviceSearch_NormaliseMac(argv[++i], &options->mac))
                return UsageError("--mac needs a MAC address of 12 hexadecimal digits, like 0011AABBCCDD or "
                                  "00-11-AA-BB-CC-DD");
        } else if (arg == "--seconds") {
            char* end = nullptr;
            options->seconds = hasValue ? std::strtod(argv[++i], &end) : 0;
            if (!hasValue || *end || !(options->seconds > 0) || options->seconds > kMaxSeconds)
                return UsageError("--seconds needs a number of seconds above 0 and at most 3600");
        } else if (arg == "--show-secret") {
            if (!hasValue || !IsSecretName(argv[i + 1]))
                return UsageError("--show-secret needs one of password, pppoe_password, ddns_key, wep_key1 to "
                                  "wep_key4, pre_shared_key");
            options->shownSecrets.insert(argv[++i]);
        } else if (arg == "--json") {
            options->json = true;
        } else if (arg == "--yes") {
            options->yes = true;
        } else if (arg == "--help" || arg == "-h") {
            std::printf("%s%s", kUsage, kConnectionUsage);
            *done = true;
            return 0;
        } else {
            return UsageError("unknown option \"" + arg + "\"");
        }
    }
    if (options->mac.empty() == options->device.host.empty())
        return UsageError("name the device with either --mac or --host");
    return 0;
}

// The socket service and the controller the keeper works through.
struct Library {
    AsyncService* service = nullptr;
    ServerController* controller = nullptr;
    ~Library() {
        if (controller)
            ServerController_Release(&controller);
        if (service)
            AsyncService_Release(&service);
    }
    int32_t Open() {
        ServerInterfaceVersion version{};
        ServerController_InitVersionInfo(&version);
        int32_t result = AsyncService_Initial(&service, 1);
        return result ? result : ServerController_Initial(&controller, service, 1, 0, &version);
    }
};

// --host: one request reaches the device (any answer will do, a refused login too), so the kernel has
// its neighbour entry, which gives the MAC.
bool DescribeHost(const InfoOptions& options, ServerController* controller, ServerKeeperDescriptor* descriptor,
                  std::string* error) {
    in_addr address{};
    if (inet_pton(AF_INET, options.device.host.c_str(), &address) != 1) {
        *error = "--host takes a dotted IPv4 address (the device's MAC is read from the neighbour table)";
        return false;
    }
    ServerInfo info{};
    std::snprintf(info.host, sizeof info.host, "%s", options.device.host.c_str());
    info.httpPort = options.device.port;
    std::vector<char> reply(kFirstRequestSize);
    uint32_t size = kFirstRequestSize;
    ServerController_SendRequestBlock(controller, &info, "/cgi-bin/sysinfo.cgi", 0, reply.data(), &size,
                                      options.device.timeoutMs);
    if (!NeighbourMac_Find(options.device.host, descriptor->mac)) {
        *error = "no MAC is known for " + options.device.host +
                 " (it did not answer, or it is not on a local network of this PC); name it with --mac";
        return false;
    }
    descriptor->hasMac = true;
    descriptor->address = address.s_addr;
    descriptor->httpPort = options.device.port;
    descriptor->controller = controller;
    return true;
}

// One printed value: text, number or flag; a secret is shown only when asked for by name.
struct Field {
    std::string name;
    enum Kind { kText, kNumber, kFlag } kind;
    std::string text;
    uint64_t number = 0;
    bool flag = false;
    bool hidden = false;
};

class FieldList {
  public:
    explicit FieldList(const std::set<std::string>& shownSecrets) : shownSecrets_(shownSecrets) {}
    void Text(const std::string& name, const std::string& value) { fields_.push_back({name, Field::kText, value}); }
    void Number(const std::string& name, uint64_t value) {
        fields_.push_back({name, Field::kNumber, "", value});
    }
    void Flag(const std::string& name, bool value) { fields_.push_back({name, Field::kFlag, "", 0, value}); }
    void Secret(const std::string& name, const std::string& value) {
        fields_.push_back({name, Field::kText, value, 0, false, shownSecrets_.count(name) == 0});
    }
    const std::vector<Field>& fields() const { return fields_; }

  private:
    const std::set<std::string>& shownSecrets_;
    std::vector<Field> fields_;
};

void Collect(const CServerKeeper& keeper, FieldList* out) {
    const DeviceSettings& s = keeper.Settings();
    out->Text("mac", keeper.MacText());
    out->Text("ip", keeper.IpText());
    out->Number("http_port", keeper.HttpPort());
    out->Text("model", keeper.ModelName());
    out->Text("firmware", keeper.FirmwareVersion());
    out->Number("generation", static_cast<uint64_t>(keeper.Generation()));
    out->Flag("parameter_model", keeper.IsParameterModel());
    out->Secret("password", keeper.Password());
    out->Text("host_name", s.hostName);
    out->Text("date_time", s.dateTimeMode == 0 ? "keep" : "automatic");
    out->Text("network_type", s.networkType == 1 ? "pppoe" : "lan");
    out->Flag("pppoe_capable", s.pppoeCapable);
    out->Text("pppoe_user", s.pppoeUser);
    out->Secret("pppoe_password", s.pppoePassword);
    out->Text("ip_address", s.ipAddress);
    out->Text("subnet_mask", s.subnetMask);
    out->Text("router", s.router);
    out->Text("dns1", s.dns1);
    out->Text("dns2", s.dns2);
    out->Flag("reset_ip", s.dhcp);
    out->Flag("ddns_supported", s.ddns.supported);
    out->Flag("ddns_enabled", s.ddns.enabled);
    out->Text("ddns_provider", s.ddns.provider);
    out->Text("ddns_server", s.ddns.server);
    out->Text("ddns_host_name", s.ddns.hostName);
    out->Text("ddns_user", s.ddns.user);
    out->Secret("ddns_key", s.ddns.key);
    out->Number("http_alternate_port", s.alternateHttpPort);
    out->Flag("rtsp_capable", s.rtspCapable);
    out->Number("rtsp_port", s.rtspPort);
    out->Number("rtp_video_port", s.rtpVideoPort);
    out->Number("rtp_audio_port", s.rtpAudioPort);
    out->Text("mobile_access_name", s.mobileAccessName);
    out->Flag("upnp_capable", s.upnpCapable);
    out->Flag("upnp_enabled", s.upnpEnabled);
    out->Flag("wireless", s.wireless);
    if (!s.wireless)
        return;
    const TWirelessConfig& w = s.wirelessConfig;
    out->Text("wireless_ssid", w.ssid);
    out->Text("wireless_mode", w.mode == 2 ? "adhoc" : "infrastructure");
    out->Number("wireless_channel", w.channel);
    static const char* const kEncryptions[] = {"none", "wep", "wpa-psk", "wpa2-psk"};
    out->Text("wireless_encryption", w.encryption < 4 ? kEncryptions[w.encryption] : "unknown");
    out->Flag("wireless_wpa2_capable", w.wpa2Capable);
    if (w.encryption == 1) {
        out->Number("wep_key_length", static_cast<uint64_t>(w.keyLength));
        out->Text("wep_key_format", w.keyFormat == 1 ? "hex" : w.keyFormat == 2 ? "ascii" : "unknown");
        out->Number("wep_default_key", w.defaultKey);
        for (int key = 0; key < 4; ++key)
            out->Secret("wep_key" + std::to_string(key + 1), w.keys[key]);
    } else if (w.encryption >= 2) {
        out->Secret("pre_shared_key", w.preSharedKey);
    }
}

void PrintLines(const std::vector<Field>& fields) {
    for (const Field& field : fields) {
        std::string value;
        if (field.hidden)
            value = "(hidden)";
        else if (field.kind == Field::kNumber)
            value = std::to_string(field.number);
        else if (field.kind == Field::kFlag)
            value = field.flag ? "yes" : "no";
        else
            value = TerminalText(field.text);
        std::printf("%s: %s\n", field.name.c_str(), value.c_str());
    }
}

void PrintJson(const std::vector<Field>& fields) {
    std::printf("{");
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field& field = fields[i];
        std::string value;
        if (field.hidden)
            value = JsonString("(hidden)");
        else if (field.kind == Field::kNumber)
            value = std::to_string(field.number);
        else if (field.kind == Field::kFlag)
            value = JsonBool(field.flag);
        else
            value = JsonString(field.text);
        std::printf("%s\n  %s: %s", i ? "," : "", JsonString(field.name).c_str(), value.c_str());
    }
    std::printf("\n}\n");
}

int ReportFailure(const char* what, int32_t code) {
    std::fprintf(stderr, "setrova-cli info: %s: %s (0x%08X)\n", what, ServerKeeperResult_Text(code),
                 static_cast<unsigned>(code));
    return ReportDeviceExit(code);
}

} // namespace

int RunInfoCommand(int argc, char** argv) {
    InfoOptions options;
    bool done = false;
    if (int status = ParseOptions(argc, argv, &options, &done); status != 0 || done)
        return status;

    Library library;
    if (int32_t result = library.Open())
        return ReportFailure("cannot start the device library", result);

    ServerKeeperDescriptor descriptor;
    std::string error;
    if (!options.mac.empty()) {
        DeviceRecord record{};
        if (!DeviceSearch_FindByMac(options.mac, options.seconds, &record, &error)) {
            std::fprintf(stderr, "setrova-cli info: %s: %s\n", options.mac.c_str(), error.c_str());
            return 1;
        }
        descriptor = ServerKeeper_DescribeDevice(record, library.controller);
    } else if (!DescribeHost(options, library.controller, &descriptor, &error)) {
        std::fprintf(stderr, "setrova-cli info: %s\n", error.c_str());
        return 1;
    }
    descriptor.userName = options.device.user;

    CCliPrompter prompter(options.yes, options.device.passwordGiven
                                           ? std::optional<std::string>(options.device.password)
                                           : std::nullopt);
    ServerKeeperServices services;
    services.prompter = &prompter;
    services.echoProbe = NetUtility_EchoProbe;
    services.waits.requestTimeoutMs = options.device.timeoutMs;
    std::unique_ptr<CServerKeeper> keeper;
    if (int32_t result = CServerKeeper::Create(descriptor, services, &keeper))
        return ReportFailure("no connection to the device", result);

    FieldList fields(options.shownSecrets);
    Collect(*keeper, &fields);
    if (options.json)
        PrintJson(fields.fields());
    else
        PrintLines(fields.fields());
    return 0;
}
