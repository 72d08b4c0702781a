// setrova-cli: the headless front end. Dispatches to one subcommand.
#include <cstdio>
#include <cstring>

#include "cli/commands.h"
#include "cli/device_session.h"
#include "devctl/porting/os_trace.h"

namespace {

// Holds one command: `name` is matched exactly against argv[1], `run` gets only the arguments
// after it, and `usage` is its line in the usage list.
struct Subcommand {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* usage;
};

// The table's order is the order of the usage listing and of the lookup in main; the first match
// wins.
const Subcommand kSubcommands[] = {
    {"discover", RunDiscoverCommand, "discover [--seconds S] [--mac MAC12] [--all] [--json]"},
    {"netenv", RunNetenvCommand, "netenv [--json]"},
    {"params", RunParamsCommand,
     "params get NAME... | set NAME=VALUE... | dump  --host HOST [--port P] [--user U] "
     "[--password-file FILE | --password -] [--timeout MS]"},
    {"info", RunInfoCommand,
     "info --mac MAC | --host HOST [--json] [--show-secret NAME]... [--yes] [--seconds S] [--port P] "
     "[--password-file FILE | --password -] [--timeout MS]"},
    {"setup", RunSetupCommand,
     "setup --mac MAC | --host HOST [--set NAME=VALUE]... [--file FILE] [--secret-file NAME=FILE]... "
     "[--secret NAME=-] [--dry-run] [--json] [--yes] [--seconds S] [--port P] "
     "[--password-file FILE | --password -] [--timeout MS] | setup --fields"},
    {"restore", RunRestoreCommand,
     "restore --mac MAC | --host HOST [--yes] [--json] [--seconds S] [--port P] "
     "[--password-file FILE | --password -] [--timeout MS]"},
    {"status", RunStatusCommand,
     "status ddns|upnp|pppoe|conntype --mac MAC | --host HOST [--json] [--yes] [--seconds S] [--port P] "
     "[--password-file FILE | --password -] [--timeout MS]"},
    {"pppoe-test", RunPppoeTestCommand,
     "pppoe-test --mac MAC | --host HOST --pppoe-user USER --pppoe-password-file FILE | --pppoe-password - "
     "[--json] [--yes] [--seconds S] [--port P] [--password-file FILE | --password -] [--timeout MS]"},
    {"upgrade", RunUpgradeCommand,
     "upgrade --firmware FILE --mac MAC [--mac MAC]... | --all-of-model MODEL [--yes] [--json] [--seconds S] "
     "[--user U] [--password-file FILE | --password -] [--timeout MS]"},
    {"fw-info", RunFwInfoCommand, "fw-info FILE [--json]"},
    {"public-ip", RunPublicIpCommand,
     "public-ip [--json] [--timeout S] [--start N] [--mac MAC] [--check-ip-hosts H0,H1,H2,H3]"},
    {"ddns", RunDdnsCommand,
     "ddns register|request-key|check-ip [--mac MAC] [--host-name NAME] [--email ADDRESS] "
     "[--password-file FILE | --password -] [--firmware-version V] [--server NAME] [--timeout S] [--json]"},
    {"access-info", RunAccessInfoCommand,
     "access-info --mac MAC | --host HOST [--json] [--export-html FILE] [--favourites] [--yes] [--seconds S] "
     "[--port P] [--password-file FILE | --password -] [--timeout MS]"},
    {"wifi", RunWifiCommand,
     "wifi survey|channels|test --mac MAC | --host HOST [--ssid SSID] [--bssid BSSID] [--key-file FILE | --key -] "
     "[--channel N] [--pc-address A] [--json] [--yes] [--seconds S] [--port P] [--password-file FILE | "
     "--password -] [--timeout MS]"},
    {"report", RunReportCommand,
     "report [--mac MAC]... --out DIR [--yes] [--seconds S] [--port P] [--password-file FILE | --password -] "
     "[--timeout MS]"},
    {"command", RunCommandCommand,
     "command URL [--post]  --host HOST [--port P] [--user U] [--password-file FILE | --password -] "
     "[--timeout MS]"},
};

// Returns 2 so that main can hand it back directly as the status of a usage error.
int PrintUsage(FILE* out) {
    std::fprintf(out, "usage:\n");
    for (const Subcommand& sub : kSubcommands)
        std::fprintf(out, "  setrova-cli %s\n", sub.usage);
    return 2;
}

// --help: what the program is, the usage of every command and the options of the device commands, in the
// layout help2man turns into the manual page.
void PrintHelp() {
    std::printf(
        "setrova-cli finds network cameras and video servers on the local networks, shows the PC's network\n"
        "environment, reads and sets the parameters of a device, sets it up as the setup wizard does, restores\n"
        "it to its factory settings, asks it how its DDNS, UPnP and PPPoE stand, and upgrades the firmware of up\n"
        "to 16 devices of one model at once, without a window.\n\n");
    // PrintUsage's 2 is dropped here, because --help exits with 0.
    PrintUsage(stdout);
    std::printf("\nOptions:\n"
                "  -h, --help         shows this help (also after a command name, for its own)\n"
                "  --version          shows the version\n");
    // This is the same kConnectionUsage text that the keeper commands append to their own help.
    std::printf("\nOptions of the device commands (params, command, info, setup, restore, status, pppoe-test, wifi, upgrade):\n%s",
                kConnectionUsage);
    std::printf("\nThe DDNS commands (public-ip, ddns) reach the check-IP services and the maker DDNS server by their\n"
                "built-in names. --check-ip-hosts H0,H1,H2,H3 (or SETROVA_CHECKIP_HOSTS) and --server NAME (or\n"
                "SETROVA_DDNS_SERVER) name others, such as a lab's stand-ins; the ports stay the services' own.\n");
}

} // namespace

// Global options are checked only at argv[1] and before the command names, so anything after a
// command name belongs to that command.
int main(int argc, char** argv) {
    // The standard output carries the tables and the JSON that scripts read; the libraries' trace lines go
    // beside them on standard error.
    OSTrace_SetStream(stderr);
    // Without a command, the usage goes to stderr with status 2.
    if (argc < 2)
        return PrintUsage(stderr);
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        PrintHelp();
        return 0;
    }
    if (!std::strcmp(argv[1], "--version")) {
        std::printf("setrova-cli %s\n", SETROVA_VERSION);
        return 0;
    }
    for (const Subcommand& sub : kSubcommands) {
        // argv + 2 skips the program and the command name, so the command's argv[0] is its first
        // argument; argc - 2 is at least 0 here.
        if (!std::strcmp(argv[1], sub.name))
            return sub.run(argc - 2, argv + 2);
    }
    // An unknown name prints this message and the usage, with status 2.
    std::fprintf(stderr, "setrova-cli: unknown command \"%s\"\n", argv[1]);
    return PrintUsage(stderr);
}
