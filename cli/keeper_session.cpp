/*
 * Gives the keeper commands their shared option parsing, help and session setup.
 * ParseKeeperArguments walks the command's arguments, offering each one first to the command's own
 * parser, then to ParseSharedOption, which hands anything it does not know to
 * ParseConnectionOption. CKeeperSession::Open then starts the socket service and the controller,
 * builds a ServerKeeperDescriptor from a MAC search or from DescribeHost, attaches a CCliPrompter
 * that carries --yes and any given password, and creates the keeper. Failures are printed with the
 * library's code text and its hex value, and they exit with the status from ReportDeviceExit.
 */
#include "cli/keeper_session.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "cli/device_search.h"
#include "cli/json_text.h"
#include "cli/neighbour_mac.h"
#include "netenv/net_utility.h"

namespace {

// Upper bound of --seconds; the lower bound is "above 0", checked in ParseSharedOption.
constexpr double kMaxSeconds = 3600;
// Size of the reply buffer for DescribeHost's first request; the reply itself is never looked at.
constexpr uint32_t kFirstRequestSize = 4096;

const char* const kSharedUsage =
    "  --mac MAC          the device, found by a search of S seconds (default 3), like discover --mac\n"
    "  --host HOST        the device's dotted IPv4 address on a local network of this PC; its MAC (which\n"
    "                     the login needs) is read from the PC's neighbour table after a first request\n"
    "  --seconds S        how long the search for --mac lasts\n"
    "  --json             prints one JSON object\n"
    "  --yes              answers Yes when a failed connection asks whether to try again (else No)\n"
    "  The password is tried empty first; when the device refuses it, the one of --password-file or\n"
    "  --password is tried once, or the terminal asks for it (up to three times).\n";

// The cast prints a negative code as its 32-bit pattern: -1 gives "0xFFFFFFFF". Sixteen bytes hold
// "0x", eight digits and the terminator.
std::string CodeHex(int32_t code) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(code));
    return hex;
}

void PrintHelp(FILE* out, const KeeperCommand& command) {
    std::fprintf(out, "%s%s%s", command.usage, kSharedUsage, kConnectionUsage);
}

// --mac, --seconds, --yes, --json; the same 1 / 0 / -1 as the command's own options.
int ParseSharedOption(int argc, char** argv, int* index, KeeperOptions* options, std::string* error) {
    const std::string arg = argv[*index];
    // This is checked before any ++*index, so an option given last without a value never reads
    // past argv.
    const bool hasValue = *index + 1 < argc;
    if (arg == "--mac") {
        // Short-circuiting moves *index past the value only when there is one.
        if (!hasValue || !DeviceSearch_NormaliseMac(argv[++*index], &options->mac)) {
            *error =
                "--mac needs a MAC address of 12 hexadecimal digits, like 0011AABBCCDD or 00-11-AA-BB-CC-DD";
            return -1;
        }
    } else if (arg == "--seconds") {
        char* end = nullptr;
        // Without a value, seconds becomes 0 and `end` stays null; the !hasValue test comes first,
        // so *end is never read then. "2.5" is accepted, "2s" fails on *end, and "0" fails the
        // lower bound. "nan" fails because !(NaN > 0) is true, and "inf" fails the 3600 bound.
        options->seconds = hasValue ? std::strtod(argv[++*index], &end) : 0;
        if (!hasValue || *end || !(options->seconds > 0) || options->seconds > kMaxSeconds) {
            *error = "--seconds needs a number of seconds above 0 and at most 3600";
            return -1;
        }
    } else if (arg == "--yes") {
        options->yes = true;
    } else if (arg == "--json") {
        options->json = true;
    } else {
        // Any other argument goes to the connection options, and their 1 / 0 / -1 is returned
        // unchanged.
        return ParseConnectionOption(argc, argv, index, &options->device, error);
    }
    return 1;
}

// --host: one request reaches the device (any answer will do, a refused login too), so the kernel has
// its neighbour entry, which gives the MAC.
bool DescribeHost(const DeviceOptions& device, ServerController* controller,
                  ServerKeeperDescriptor* descriptor, std::string* error) {
    in_addr address{};
    // The address is checked before any request, so a host name or a typo fails without network
    // traffic.
    if (inet_pton(AF_INET, device.host.c_str(), &address) != 1) {
        *error = "--host takes a dotted IPv4 address (the device's MAC is read from the neighbour table)";
        return false;
    }
    ServerInfo info{};
    std::snprintf(info.host, sizeof info.host, "%s", device.host.c_str());
    info.httpPort = device.port;
    std::vector<char> reply(kFirstRequestSize);
    uint32_t size = kFirstRequestSize;
    // The result is not checked: even a refusal or a time-out can leave a neighbour entry, and
    // only NeighbourMac_Find decides.
    ServerController_SendRequestBlock(controller, &info, "/cgi-bin/sysinfo.cgi", 0, reply.data(), &size,
                                      device.timeoutMs);
    if (!NeighbourMac_Find(device.host, descriptor->mac)) {
        *error = "no MAC is known for " + device.host +
                 " (it did not answer, or it is not on a local network of this PC); name it with --mac";
        return false;
    }
    descriptor->hasMac = true;
    // Stored in network byte order, as inet_pton writes it.
    descriptor->address = address.s_addr;
    descriptor->httpPort = device.port;
    descriptor->controller = controller;
    return true;
}

} // namespace

int KeeperUsageError(const KeeperCommand& command, const std::string& message) {
    std::fprintf(stderr, "setrova-cli %s: %s\n", command.name, message.c_str());
    PrintHelp(stderr, command);
    return 2;
}

int ParseKeeperArguments(const KeeperCommand& command, int argc, char** argv, const KeeperOwnOption& own,
                         KeeperOptions* options, bool* done) {
    *done = false;
    // The loop starts at 0, so argv[0] is already an argument and not a program name.
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        // Arguments are handled in order, so --help wins only when every argument before it
        // parsed.
        if (arg == "--help" || arg == "-h") {
            PrintHelp(stdout, command);
            *done = true;
            return 0;
        }
        std::string error;
        // The command's own parser goes first, so it can watch a shared option and still return 0
        // to let the shared parser take it.
        int taken = own(argc, argv, &i, &error);
        if (taken == 0)
            taken = ParseSharedOption(argc, argv, &i, options, &error);
        if (taken < 0)
            return KeeperUsageError(command, error);
        if (taken == 0)
            return KeeperUsageError(command, "unknown option \"" + arg + "\"");
    }
    // The equality rejects both cases at once: neither --mac nor --host given, or both given.
    if (options->mac.empty() == options->device.host.empty())
        return KeeperUsageError(command, "name the device with either --mac or --host");
    return 0;
}

int ReportKeeperFailure(const char* command, const char* what, int32_t code) {
    std::fprintf(stderr, "setrova-cli %s: %s: %s (%s)\n", command, what, ServerKeeperResult_Text(code),
                 CodeHex(code).c_str());
    return ReportDeviceExit(code);
}

std::string KeeperResultLine(int32_t code) {
    return std::string("result: ") + ServerKeeperResult_Text(code) + " (" + CodeHex(code) + ")";
}

std::string KeeperResultJson(int32_t code) {
    return "\"result\": " + JsonString(CodeHex(code)) +
           ", \"text\": " + JsonString(ServerKeeperResult_Text(code));
}

CKeeperSession::~CKeeperSession() {
    // The keeper goes first because it works through the controller and the service; then the
    // controller is released before the service it was started on.
    keeper_.reset();
    if (controller_)
        ServerController_Release(&controller_);
    if (service_)
        AsyncService_Release(&service_);
}

int CKeeperSession::Open(const char* command, const KeeperOptions& options) {
    ServerInterfaceVersion version{};
    ServerController_InitVersionInfo(&version);
    int32_t result = AsyncService_Initial(&service_, 1);
    // A failed service start skips the controller, and the same code is reported.
    if (!result)
        result = ServerController_Initial(&controller_, service_, 1, 0, &version);
    if (result)
        return ReportKeeperFailure(command, "cannot start the device library", result);

    ServerKeeperDescriptor descriptor;
    std::string error;
    if (!options.mac.empty()) {
        DeviceRecord record{};
        if (!DeviceSearch_FindByMac(options.mac, options.seconds, &record, &error)) {
            std::fprintf(stderr, "setrova-cli %s: %s: %s\n", command, options.mac.c_str(), error.c_str());
            return 1;
        }
        descriptor = ServerKeeper_DescribeDevice(record, controller_);
    } else if (!DescribeHost(options.device, controller_, &descriptor, &error)) {
        std::fprintf(stderr, "setrova-cli %s: %s\n", command, error.c_str());
        return 1;
    }
    // Set after either branch, so the --user of the connection options names the login whichever
    // way the device was found.
    descriptor.userName = options.device.user;

    // With no password given, the prompter gets nullopt instead of an empty string, which leaves
    // room for the terminal prompts the help text describes.
    prompter_ = std::make_unique<CCliPrompter>(
        options.yes,
        options.device.passwordGiven ? std::optional<std::string>(options.device.password) : std::nullopt);
    // The keeper's own waits (a reboot wait of up to four minutes, ...); only the request time-out is the
    // user's.
    ServerKeeperServices services;
    services.prompter = prompter_.get();
    services.echoProbe = NetUtility_EchoProbe;
    services.waits.requestTimeoutMs = options.device.timeoutMs;
    // A nonzero code from Create is the failure, reported with the library's text.
    if (int32_t created = CServerKeeper::Create(descriptor, services, &keeper_))
        return ReportKeeperFailure(command, "no connection to the device", created);
    return 0;
}
