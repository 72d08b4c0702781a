// setrova-cli public-ip: the PC's public IPv4 address as the check-IP services see it. The services are asked
// one after another, from the start service on, until one names an address.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "brand/brand.h"
#include "cli/commands.h"
#include "cli/ddns_session.h"
#include "cli/device_search.h"
#include "cli/json_text.h"

namespace {

// Printed after every usage error by UsageError and handed to TakeDdnsSwitch, so the help text and
// the error text are always the same.
constexpr const char* kUsage =
    "usage: setrova-cli public-ip [--json] [--timeout S] [--start N] [--mac MAC] [--check-ip-hosts "
    "H0,H1,H2,H3]\n"
    "  Asks the four check-IP services in turn, from service N (0 to 3, default 0) on, until one names the\n"
    "  PC's public address, and prints it with the service that named it.\n"
    "  --timeout S    seconds each service may take (1 to 600, default 10)\n"
    "  --mac MAC      the device the check is made for (default: none, 000000000000)\n"
    "  --check-ip-hosts H0,H1,H2,H3\n"
    "                 the four services' host names or addresses in rotation order (each on its own port),\n"
    "                 for example a lab's stand-ins; also read from SETROVA_CHECKIP_HOSTS; default: the\n"
    "                 built-in services\n"
    "  Exit status: 0 with an address; 32 + the low five bits of the last service outcome (0x800200xx), or "
    "1,\n"
    "  when no service named one; 2 for a usage error.\n";

// The limit applies to each service on its own. The loop below asks up to
// brand::kCheckIpServiceCount services, so a run where every service times out lasts up to that
// count times this value.
constexpr uint32_t kDefaultTimeoutSeconds = 10;
constexpr const char* kNoDeviceMac = "000000000000";

// Filled in three layers: these defaults, then SETROVA_CHECKIP_HOSTS, then the command line, whose
// values overwrite the earlier ones.
struct PublicIpOptions {
    bool json = false;
    uint32_t timeoutSeconds = kDefaultTimeoutSeconds;
    uint32_t start = 0;
    std::string mac = kNoDeviceMac;
    std::vector<std::string> hosts; // empty: the built-in ones
};

// Returns 2 so that each caller can return its result directly as the command's exit status.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "setrova-cli public-ip: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// 0 when parsed, else the exit status (2 after a usage error, 0 after --help with *done set).
int ParseOptions(int argc, char** argv, PublicIpOptions* options, bool* done) {
    // The environment is read before the arguments, so a --check-ip-hosts on the command line
    // replaces it. With several --check-ip-hosts options, the last one wins.
    std::string hostsText;
    if (const char* fromEnvironment = std::getenv(kCheckIpHostsVariable))
        hostsText = fromEnvironment;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        // Switches without a value go through TakeDdnsSwitch, which may set options->json. When it
        // sets *done, the help has been handled, and parsing stops at once with status 0.
        if (TakeDdnsSwitch(arg, kUsage, &options->json, done)) {
            if (*done)
                return 0;
            continue;
        }
        // Every other argument must be followed by a value. A lone last argument is reported here
        // before its name is checked, which is why the message covers both cases.
        if (i + 1 >= argc)
            return UsageError("unknown option or missing value: " + arg);
        // The pre-increment consumes the value, so the loop never reads it as an option name.
        const char* value = argv[++i];
        char* end = nullptr;
        if (arg == "--timeout") {
            if (!ParseTimeoutSeconds(value, &options->timeoutSeconds))
                return UsageError("--timeout takes 1 to 600 seconds");
        } else if (arg == "--start") {
            // The check after strtoul needs non-empty text, fully consumed, with a value of at
            // most 3. For example, "2" passes, "2x" fails on *end, and "-1" wraps to 0xFFFFFFFF
            // after the cast and fails the range test.
            options->start = static_cast<uint32_t>(std::strtoul(value, &end, 10));
            if (!*value || *end || options->start > 3)
                return UsageError("--start takes a service number from 0 to 3");
        } else if (arg == "--mac") {
            if (!DeviceSearch_NormaliseMac(value, &options->mac))
                return UsageError("--mac takes 12 hexadecimal digits (pairs may be separated by : or -)");
        } else if (arg == "--check-ip-hosts") {
            hostsText = value;
        } else {
            return UsageError("unknown option " + arg);
        }
    }
    // The hosts text is parsed once, after every argument is read, so only its final value counts.
    // Empty text leaves options->hosts empty, which later selects the built-in services.
    std::string error;
    if (!hostsText.empty() && !ParseCheckIpHosts(hostsText, &options->hosts, &error))
        return UsageError(error);
    return 0;
}

// One service asked: its number after rotation, the host shown for it, and the client's result
// code.
struct Attempt {
    uint32_t service;
    std::string host;
    int32_t result;
};

// In text mode, failures go to stderr and the address to stdout. Because the loop stops at the
// first success, the service that named the address is always attempts.back().
void PrintAttempts(const std::vector<Attempt>& attempts, const std::string& address, bool json) {
    if (!json) {
        for (const Attempt& attempt : attempts)
            if (attempt.result != DDNS_OK)
                std::fprintf(stderr, "setrova-cli public-ip: service %u (%s): %s\n", attempt.service,
                             attempt.host.c_str(), DdnsResultLine(attempt.result).c_str());
        if (!address.empty())
            std::printf("Public address: %s (service %u, %s)\n", address.c_str(), attempts.back().service,
                        attempts.back().host.c_str());
        return;
    }
    // JSON mode writes one object on stdout that lists every attempt, the successful one included.
    // The address is null when no service named one.
    std::printf("{\"address\": %s, \"attempts\": [", address.empty() ? "null" : JsonString(address).c_str());
    for (size_t i = 0; i < attempts.size(); ++i)
        std::printf("%s{\"service\": %u, \"host\": %s, %s}", i ? ", " : "", attempts[i].service,
                    JsonString(attempts[i].host).c_str(), DdnsResultJson(attempts[i].result).c_str());
    std::printf("]}\n");
}

} // namespace

int RunPublicIpCommand(int argc, char** argv) {
    PublicIpOptions options;
    bool done = false;
    // After --help, done is set with status 0, so the command ends successfully without opening a
    // session.
    if (int status = ParseOptions(argc, argv, &options, &done); status != 0 || done)
        return status;

    CDdnsSession session;
    // The session must be open before any check-IP host is set or asked, because every client call
    // below uses session.client().
    const int32_t opened = session.Open(options.mac, "0000", "");
    if (opened != DDNS_OK) {
        std::fprintf(stderr, "setrova-cli public-ip: cannot create the DDNS client: %s\n",
                     DdnsResultLine(opened).c_str());
        return DdnsExitStatus(opened);
    }
    // Index i of options.hosts is the service number, so the hosts are set in rotation order. A
    // host the client refuses ends the command with the usage status 2.
    for (uint32_t i = 0; i < options.hosts.size(); ++i)
        if (DDNSClient_SetCheckIPHost(session.client(), i, options.hosts[i].c_str()) != DDNS_OK)
            return UsageError("a check-IP host holds a control character");

    std::vector<Attempt> attempts;
    std::string address;
    for (uint32_t n = 0; n < brand::kCheckIpServiceCount && address.empty(); ++n) {
        // Rotation wraps around the service count. With --start 2 and four services, the services
        // are asked in the order 2, 3, 0, 1.
        const uint32_t service = (options.start + n) % brand::kCheckIpServiceCount;
        uint32_t ip = 0;
        const int32_t result = DDNSClient_GetPublicIP(session.client(), options.timeoutSeconds, &ip, service);
        attempts.push_back(
            {service, options.hosts.empty() ? brand::kCheckIpServices[service].host : options.hosts[service],
             result});
        // On success, the address text is read from the client's current IP. A non-empty address
        // stops the loop.
        if (result == DDNS_OK)
            address = DDNSClient_CurrentIP(session.client());
    }
    PrintAttempts(attempts, address, options.json);
    // A failed run takes its exit status from the result of the service asked last.
    return address.empty() ? DdnsExitStatus(attempts.back().result) : 0;
}
