// setrova-cli restore: puts a device back to its factory settings through the server keeper, then waits
// until the device is back from its reboot (found again by a search for its MAC) and says where it is.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/device_session.h"
#include "cli/json_text.h"
#include "cli/keeper_session.h"
#include "cli/progress_line.h"
#include "cli/terminal_text.h"

namespace {

const KeeperCommand kRestore = {
    "restore",
    "usage: setrova-cli restore --mac MAC | --host HOST  [--yes] [--json] [--seconds S] [connection "
    "options]\n"
    "  Restores the device to its factory settings and waits until it is back from its reboot (up to about\n"
    "  five minutes; on a terminal stderr counts the seconds). The settings made on the device are lost, so\n"
    "  the restore needs --yes, or a y typed on the terminal; when stdin is not a terminal and --yes is\n"
    "  missing, nothing is done and the exit status is 2.\n"
    "  Exit status 0 only when the device came back after the restore.\n"};

const char kWarning[] =
    "Your device will be restored to default settings and the settings you made will be lost.";

// A restore loses the device's settings: --yes, or a y on the terminal, confirms it. Nothing waits for an
// answer when stdin is not a terminal.
bool ConfirmRestore(bool yes) {
    if (yes)
        return true;
    if (!isatty(STDIN_FILENO)) {
        std::fprintf(stderr,
                     "setrova-cli restore: %s\nNot restored: confirm the restore with --yes (stdin is not a "
                     "terminal to ask).\n",
                     kWarning);
        return false;
    }
    if (ReadTerminalYes(std::string(kWarning) + "\nProceed? [y/N] "))
        return true;
    std::fprintf(stderr, "setrova-cli restore: not restored\n");
    return false;
}

void PrintResult(const CServerKeeper& keeper, int32_t result, bool json) {
    const bool back = result == 0;
    if (json) {
        const std::string address = back ? JsonString(keeper.IpText()) : "null";
        const std::string port = back ? std::to_string(keeper.HttpPort()) : "null";
        std::printf("{\"restored\": %s, %s, \"ip\": %s, \"http_port\": %s}\n", JsonBool(back),
                    KeeperResultJson(result).c_str(), address.c_str(), port.c_str());
        return;
    }
    std::printf("%s\n%s\n",
                back ? "Restore to default setting succeeded!" : "Restore to default setting failed!",
                KeeperResultLine(result).c_str());
    if (back)
        std::printf("address: %s port %u\n", TerminalText(keeper.IpText()).c_str(), keeper.HttpPort());
}

} // namespace

int RunRestoreCommand(int argc, char** argv) {
    KeeperOptions options;
    const auto noOwnOption = [](int, char**, int*, std::string*) { return 0; };
    bool done = false;
    if (int status = ParseKeeperArguments(kRestore, argc, argv, noOwnOption, &options, &done);
        status != 0 || done)
        return status;
    if (!ConfirmRestore(options.yes))
        return 2;

    CKeeperSession session;
    if (int status = session.Open(kRestore.name, options))
        return status;
    int32_t result = 0;
    {
        const CProgressLine progress("waiting for the device to come back");
        result = session.keeper().Restore();
    }
    PrintResult(session.keeper(), result, options.json);
    return result == 0 ? 0 : ReportDeviceExit(result);
}
