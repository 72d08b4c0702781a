// setrova-cli ddns: the maker DDNS service from the command line, as the DDNS page of the wizard uses it:
// register a host name for a device, ask for the account's key again, or ask which public address the
// service sees. The key comes from a file or standard input, never from the command line, and is never
// printed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "brand/brand.h"
#include "cli/commands.h"
#include "cli/ddns_session.h"
#include "cli/device_search.h"
#include "cli/device_session.h"
#include "cli/json_text.h"
#include "netenv/dotted_text.h"
#include "settings/field_rules.h"
#include "settings/setting_fields.h"
#include "settings/setting_texts.h"

namespace {

// Help text. The lengths it quotes (127, 63, 20) are the ones CheckAccountTexts enforces.
constexpr const char* kUsage =
    "usage: setrova-cli ddns register|request-key|check-ip  [--mac MAC] [--host-name NAME] [--email "
    "ADDRESS]\n"
    "                        [--password-file FILE | --password -] [--firmware-version V] [--server NAME]\n"
    "                        [--timeout S] [--json]\n"
    "  register     registers the full host NAME (for example cam1.kavo300.example) for the device MAC with "
    "the\n"
    "               account's e-mail ADDRESS and key; prints the address the service registered\n"
    "  request-key  asks the service to send the key of NAME's account to ADDRESS again\n"
    "  check-ip     asks the service which public address it sees\n"
    "  --mac MAC            the device's MAC (needed by register)\n"
    "  --password-file FILE reads the key from the first line of FILE\n"
    "  --password -         reads the key from the first line of standard input (on a terminal: typed "
    "without\n"
    "                       echo)\n"
    "  --firmware-version V the device's firmware version, sent with a registration (default 0000)\n"
    "  --server NAME        the maker DDNS server, for example a lab's stand-in; also read from\n"
    "                       SETROVA_DDNS_SERVER; default: the built-in server\n"
    "  --timeout S          seconds register or request-key may take with their retries (1 to 600; default\n"
    "                       30 for register, 20 for request-key); check-ip takes at most 20\n"
    "  The host name, e-mail and key are checked as the DDNS page checks them, and against what the service\n"
    "  takes (host 127, e-mail 63, key 20 characters).\n"
    "  Exit status: 0 on success; 32 + the low five bits of a service outcome (0x800200xx); 1 for another\n"
    "  failure; 2 for a usage error.\n";

enum class Operation { kNone, kRegister, kRequestKey, kCheckIp };

// The parsed command line. mac defaults to twelve zeros, so check-ip and request-key can open a
// client without --mac, while register demands it through macGiven. word is the operation's
// spelling for the JSON output. timeoutSeconds stays 0 unless --timeout was given.
struct DdnsOptions {
    Operation operation = Operation::kNone;
    const char* word = "";
    std::string mac = "000000000000";
    bool macGiven = false;
    std::string hostName, email, key, firmwareVersion = "0000", server = brand::kMakerDdnsServer;
    bool keyGiven = false;
    uint32_t timeoutSeconds = 0; // the operation's default
    bool json = false;
    // Zeroes the key's characters when the options go out of scope, which covers every return path
    // of RunDdnsCommand.
    ~DdnsOptions() { key.assign(key.size(), '\0'); }
};

int UsageError(const std::string& message) {
    std::fprintf(stderr, "setrova-cli ddns: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// Accepts only the first operation word. A second operation word, or any unknown word, returns
// false and becomes a usage error.
bool TakeOperation(const std::string& word, DdnsOptions* options) {
    static const struct {
        const char* word;
        Operation operation;
    } kWords[] = {{"register", Operation::kRegister},
                  {"request-key", Operation::kRequestKey},
                  {"check-ip", Operation::kCheckIp}};
    for (const auto& candidate : kWords) {
        if (word == candidate.word && options->operation == Operation::kNone) {
            options->operation = candidate.operation;
            options->word = candidate.word;
            return true;
        }
    }
    return false;
}

// 0 when parsed, else the exit status (2 after a usage error, 0 after --help with *done set).
int ParseOptions(int argc, char** argv, DdnsOptions* options, bool* done) {
    // The environment's server replaces the built-in one before the loop, so a --server argument
    // overrides both.
    if (const char* fromEnvironment = std::getenv(kDdnsServerVariable))
        options->server = fromEnvironment;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        // TakeDdnsSwitch handles the switches without a value, such as --json; with --help it sets
        // *done and the command ends with status 0.
        if (TakeDdnsSwitch(arg, kUsage, &options->json, done)) {
            if (*done)
                return 0;
            continue;
        }
        // An argument not starting with '-' is an operation word. Every other argument expects a
        // value in the next argument, so an unknown option in last place is reported as unknown or
        // missing its value.
        if (arg.rfind("-", 0) != 0) {
            if (!TakeOperation(arg, options))
                return UsageError("name one operation: register, request-key or check-ip");
            continue;
        }
        if (i + 1 >= argc)
            return UsageError("unknown option or missing value: " + arg);
        const char* value = argv[++i];
        std::string error;
        if (arg == "--mac") {
            // The MAC is normalised into options->mac, so pairs separated by ':' or '-' are
            // accepted.
            if (!DeviceSearch_NormaliseMac(value, &options->mac))
                return UsageError("--mac takes 12 hexadecimal digits (pairs may be separated by : or -)");
            options->macGiven = true;
        } else if (arg == "--host-name") {
            options->hostName = value;
        } else if (arg == "--email") {
            options->email = value;
        } else if (arg == "--password-file") {
            if (!ReadSecretFile("--password-file", value, &options->key, &error))
                return UsageError(error);
            options->keyGiven = true;
        } else if (arg == "--password") {
            // The key itself is never accepted as an argument, only '-' for standard input, so it
            // stays out of the process's argument list.
            if (std::strcmp(value, "-") != 0)
                return UsageError("--password takes only - (standard input); use --password-file for a file");
            if (!ReadSecretFromStdin("--password", "DDNS key: ", &options->key, &error))
                return UsageError(error);
            options->keyGiven = true;
        } else if (arg == "--firmware-version") {
            options->firmwareVersion = value;
        } else if (arg == "--server") {
            options->server = value;
        } else if (arg == "--timeout") {
            if (!ParseTimeoutSeconds(value, &options->timeoutSeconds))
                return UsageError("--timeout takes 1 to 600 seconds");
        } else {
            return UsageError("unknown option " + arg);
        }
    }
    return 0;
}

// The DDNS page's checks of what it sends, then the limits of the service: a refused value is named with the
// page's caption and message.
bool CheckAccountTexts(const DdnsOptions& options, std::string* error) {
    // request-key sends no key, so the key's rule is not applied for it.
    const bool requestKey = options.operation == Operation::kRequestKey;
    // Gives each field's text to the shared field rules as the DDNS page would hold it. Both key
    // fields return the same key, since the command line has no separate confirmation, and the
    // enabled field reads as true, as if the page's DDNS switch were on. Other fields read as
    // empty.
    const FieldTextLookup text = [&options](int32_t field) -> std::string {
        switch (field) {
        case kFieldDdnsHost:
            return options.hostName;
        case kFieldDdnsEmail:
            return options.email;
        case kFieldDdnsKey:
        case kFieldDdnsKeyConfirm:
            return options.key;
        case kFieldDdnsEnabled:
            return setting_texts::kTrue;
        default:
            return "";
        }
    };
    // Only the host, e-mail and (except for request-key) key rules are checked, and a rule
    // FieldRule_Skipped reports as skipped is not applied. The first failing rule ends the check,
    // with its caption and message.
    for (const FieldRule& rule : FieldRules_ForDevice(FieldRuleDevice{})) {
        const bool ours = rule.field == kFieldDdnsHost || rule.field == kFieldDdnsEmail ||
                          (rule.field == kFieldDdnsKey && !requestKey);
        if (ours && !FieldRule_Skipped(rule, text) && !FieldRule_Passes(rule, text)) {
            *error = std::string(rule.caption) + ": " + FieldRule_Message(rule, text);
            return false;
        }
    }
    struct Limit {
        const std::string& value;
        size_t maximum;
        const char* what;
    };
    // After the page's rules come the lengths the library's fields hold. Host and e-mail keep one
    // byte of their buffers for the terminating zero, while the key may use all DDNS_KEY_MAX
    // characters. The messages quote the resulting limits.
    const Limit kLimits[] = {
        {options.hostName, DDNS_HOST_SIZE - 1, "--host-name takes at most 127 characters"},
        {options.email, DDNS_EMAIL_SIZE - 1, "--email takes at most 63 characters"},
        {options.key, DDNS_KEY_MAX, "the key takes at most 20 characters"}};
    for (const Limit& limit : kLimits) {
        if (limit.value.size() > limit.maximum) {
            *error = limit.what;
            return false;
        }
    }
    return true;
}

// JSON output always carries the operation, the address (null when there is none) and the members
// DdnsResultJson adds. Text output prints the address only when one was obtained, then the result
// line.
void PrintOutcome(const DdnsOptions& options, int32_t result, const std::string& address) {
    if (options.json) {
        std::printf("{\"operation\": %s, \"address\": %s, %s}\n", JsonString(options.word).c_str(),
                    address.empty() ? "null" : JsonString(address).c_str(), DdnsResultJson(result).c_str());
        return;
    }
    if (!address.empty())
        std::printf("%s: %s\n",
                    options.operation == Operation::kCheckIp ? "Public address" : "Registered address",
                    address.c_str());
    std::printf("%s\n", DdnsResultLine(result).c_str());
}

// Builds, from a zeroed record, the registration record shared by register and request-key. The
// caller zeroes its key again once the call is made.
DDNSRegisterSetting RegisterSetting(const DdnsOptions& options) {
    DDNSRegisterSetting settings;
    std::memset(&settings, 0, sizeof settings);
    settings.flags = 30; // what the DDNS page passes: the server is the client's
    settings.enabled = 1;
    settings.provider = DDNS_PROVIDER_MAKER;
    // The lengths were checked; the library refuses anything that does not fit its fields whole.
    std::snprintf(settings.hostName, sizeof settings.hostName, "%s", options.hostName.c_str());
    std::snprintf(settings.email, sizeof settings.email, "%s", options.email.c_str());
    std::snprintf(settings.key, sizeof settings.key, "%s", options.key.c_str());
    return settings;
}

} // namespace

int RunDdnsCommand(int argc, char** argv) {
    DdnsOptions options;
    bool done = false;
    if (int status = ParseOptions(argc, argv, &options, &done); status != 0 || done)
        return status;
    // These checks need every argument read: an operation must be named, and register needs both
    // the MAC and the key.
    if (options.operation == Operation::kNone)
        return UsageError("name the operation: register, request-key or check-ip");
    if (options.operation == Operation::kRegister && (!options.macGiven || !options.keyGiven))
        return UsageError("register needs --mac and the key (--password-file FILE or --password -)");
    std::string error;
    // check-ip sends no account texts, so their checks are skipped for it.
    if (options.operation != Operation::kCheckIp && !CheckAccountTexts(options, &error))
        return UsageError(error);

    CDdnsSession session;
    // Opens the client with the MAC (twelve zeros unless --mac was given), the firmware version
    // and the server. A failure exits with the status DdnsExitStatus derives from its code.
    const int32_t opened = session.Open(options.mac, options.firmwareVersion, options.server);
    if (opened != DDNS_OK) {
        std::fprintf(stderr, "setrova-cli ddns: cannot create the DDNS client: %s\n",
                     DdnsResultLine(opened).c_str());
        return DdnsExitStatus(opened);
    }
    int32_t result = DDNS_OK;
    std::string address;
    if (options.operation == Operation::kCheckIp) {
        result = DDNSClient_CheckIP_QMTX(session.client());
        // The seen address is read only after a successful check; otherwise address stays empty
        // and prints as none.
        if (result == DDNS_OK)
            address = DDNSClient_CurrentIP(session.client());
    } else {
        DDNSRegisterSetting settings = RegisterSetting(options);
        if (options.operation == Operation::kRegister) {
            uint32_t registered = 0;
            // timeoutSeconds is 0 unless --timeout was given, as DdnsOptions keeps it.
            result =
                DDNSClient_QMTXRegister(session.client(), &settings, options.timeoutSeconds, &registered);
            // A registered address of 0 is treated as none, so no address line is printed; any
            // other value is shown in dotted form.
            if (result == DDNS_OK && registered != 0)
                address = DottedText(registered);
        } else {
            result = DDNSClient_QMTXRequestKey(session.client(), &settings, options.timeoutSeconds);
        }
        // Clears the record's copy of the key whatever the outcome, before the record goes out of
        // scope.
        std::memset(settings.key, 0, sizeof settings.key);
    }
    PrintOutcome(options, result, address);
    // The exit status follows the service's result. By the help text's rule, an outcome of
    // 0x80020003 would exit with 32 + 3 = 35.
    return DdnsExitStatus(result);
}
