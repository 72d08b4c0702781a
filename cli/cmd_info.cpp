// setrova-cli info: connects to one device as the setup wizard does (the server keeper: login with its
// prompts, then the load of the device's settings) and prints what was loaded, as lines or as JSON.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/json_text.h"
#include "cli/keeper_session.h"
#include "cli/terminal_text.h"

namespace {

// Parses the shared keeper arguments plus one extra option, --show-secret, which may repeat and
// collects names into a set. It then opens a keeper session, has Collect copy the keeper's loaded
// settings into a FieldList in a fixed order, and has one of two printers write them out.
// FieldList holds a reference to the set and decides whether each secret is hidden at the moment
// Secret is called, so the set must be complete before Collect runs and must outlive the list.
// Hidden values are still stored in the fields; only the printers replace them with (hidden).
const KeeperCommand kInfo = {
    "info",
    "usage: setrova-cli info --mac MAC | --host HOST  [--json] [--show-secret NAME]... [--yes] [--seconds "
    "S]\n"
    "                        [connection options]\n"
    "  Logs in as the setup wizard does and prints the settings it loads from the device.\n"
    "  --show-secret NAME prints the secret NAME instead of (hidden): password, pppoe_password, ddns_key,\n"
    "                     wep_key1 to wep_key4, pre_shared_key\n"};

// --show-secret accepts only these names, and they are exactly the names Collect passes to Secret.
const char* const kSecretNames[] = {"password", "pppoe_password", "ddns_key", "wep_key1",
                                    "wep_key2", "wep_key3",       "wep_key4", "pre_shared_key"};

bool IsSecretName(const std::string& name) {
    for (const char* secret : kSecretNames) {
        if (name == secret)
            return true;
    }
    return false;
}

// One printed value: text, number or flag; a secret is shown only when asked for by name.
struct Field {
    std::string name;
    // kind has no default; each FieldList method sets it, and leaves text, number and flag at
    // their defaults when its kind does not use them.
    enum Kind { kText, kNumber, kFlag } kind;
    std::string text;
    uint64_t number = 0;
    bool flag = false;
    bool hidden = false;
};

class FieldList {
  public:
    // Keeps a reference to the set, not a copy, so the set passed in must outlive this list.
    explicit FieldList(const std::set<std::string>& shownSecrets) : shownSecrets_(shownSecrets) {}
    void Text(const std::string& name, const std::string& value) {
        fields_.push_back({name, Field::kText, value});
    }
    void Number(const std::string& name, uint64_t value) {
        fields_.push_back({name, Field::kNumber, "", value});
    }
    void Flag(const std::string& name, bool value) { fields_.push_back({name, Field::kFlag, "", 0, value}); }
    void Secret(const std::string& name, const std::string& value) {
        // hidden is true unless the name was asked for with --show-secret; secrets are always
        // stored as text.
        fields_.push_back({name, Field::kText, value, 0, false, shownSecrets_.count(name) == 0});
    }
    const std::vector<Field>& fields() const { return fields_; }

  private:
    const std::set<std::string>& shownSecrets_;
    std::vector<Field> fields_;
};

// Fields are appended in printing order, so this order is also the order of the text lines and of
// the JSON members. Wireless details follow only when the device reports wireless, and the
// encryption type then decides which key fields come after them.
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
    // Only the value 0 means keep; any other value prints automatic.
    out->Text("date_time", s.dateTimeMode == 0 ? "keep" : "automatic");
    // Only the value 1 is pppoe; any other value prints lan.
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
    // encryption indexes the four names, so 3 gives wpa2-psk; a value of 4 or more prints unknown
    // instead of reading past the table.
    out->Text("wireless_encryption", w.encryption < 4 ? kEncryptions[w.encryption] : "unknown");
    out->Flag("wireless_wpa2_capable", w.wpa2Capable);
    // WEP (1) shows the key setup and the four keys as separate secrets, wep_key1 to wep_key4. The
    // values 2 and 3 and any higher value show only the pre-shared key, and 0 shows no key.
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
        // hidden is checked before the kind, so a hidden secret's value is never formatted; device
        // texts go through TerminalText.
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
        // Each member goes on its own line with a comma before every member but the first; names
        // pass through JsonString as well.
        std::printf("%s\n  %s: %s", i ? "," : "", JsonString(field.name).c_str(), value.c_str());
    }
    std::printf("\n}\n");
}

} // namespace

int RunInfoCommand(int argc, char** argv) {
    KeeperOptions options;
    std::set<std::string> shownSecrets;
    // Returns 0 when the argument is not --show-secret and 1 after taking the option and its
    // value, or -1 with error set when the value is missing or not a secret name. For example,
    // "--show-secret ddns_key" moves index onto ddns_key and adds that name to the set.
    const auto showSecret = [&shownSecrets](int count, char** args, int* index, std::string* error) {
        if (std::string(args[*index]) != "--show-secret")
            return 0;
        if (*index + 1 >= count || !IsSecretName(args[*index + 1])) {
            *error = "--show-secret needs one of password, pppoe_password, ddns_key, wep_key1 to wep_key4, "
                     "pre_shared_key";
            return -1;
        }
        shownSecrets.insert(args[++*index]);
        return 1;
    };
    bool done = false;
    // Returns when parsing failed (nonzero status) or when done was set, passing the status
    // through.
    if (int status = ParseKeeperArguments(kInfo, argc, argv, showSecret, &options, &done);
        status != 0 || done)
        return status;

    CKeeperSession session;
    // A failed open returns its status here, before anything is printed.
    if (int status = session.Open(kInfo.name, options))
        return status;

    // shownSecrets is fully filled by this point, which Secret relies on.
    FieldList fields(shownSecrets);
    Collect(session.keeper(), &fields);
    if (options.json)
        PrintJson(fields.fields());
    else
        PrintLines(fields.fields());
    return 0;
}
