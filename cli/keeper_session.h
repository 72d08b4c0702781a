// What the keeper commands of setrova-cli (info, restore, status, pppoe-test) share: the options that name
// the device and connect to it, their parsing and help, and one server keeper that logged in as the wizard
// logs in, with the CLI's prompter answering the keeper's questions.
#ifndef SETROVA_CLI_KEEPER_SESSION_H
#define SETROVA_CLI_KEEPER_SESSION_H

#include <stdint.h>

#include <functional>
#include <memory>
#include <string>

#include "cli/cli_prompter.h"
#include "cli/device_session.h"
#include "keeper/server_keeper.h"

struct KeeperOptions {
    DeviceOptions device;
    std::string mac; // normalised (12 upper-case digits); empty with --host
    double seconds = 3;
    bool yes = false;
    bool json = false;
};

// One keeper command: its name and its own help (the usage line, what it does, its own options). The help
// of the shared options follows it.
struct KeeperCommand {
    const char* name;
    const char* usage;
};

// The command's own option (or word) at argv[*index]: 1 when taken (with *index moved past its value),
// 0 when it is none of the command's, -1 with *error for a bad or missing value.
using KeeperOwnOption = std::function<int(int argc, char** argv, int* index, std::string* error)>;

// Parses every argument: the command's own options, then the shared ones (--mac, --seconds, --yes, --json,
// --help and the connection options), and checks that exactly one of --mac and --host names the device.
// 0 when parsed; otherwise the exit status: 2 after a usage error (reported with the help on stderr), 0
// after --help (printed on stdout) with *done set.
int ParseKeeperArguments(const KeeperCommand& command, int argc, char** argv, const KeeperOwnOption& own,
                         KeeperOptions* options, bool* done);

// "setrova-cli <command>: <message>" and the command's help on stderr; returns 2.
int KeeperUsageError(const KeeperCommand& command, const std::string& message);

// "setrova-cli <command>: <what>: <code text> (0x........)" on stderr; returns the exit status of the code
// (ReportDeviceExit).
int ReportKeeperFailure(const char* command, const char* what, int32_t code);

// The outcome of a keeper operation as the commands print it: the line "result: <code text> (0x........)"
// for standard output, and the members "result": "0x........", "text": "<code text>" of a JSON object.
std::string KeeperResultLine(int32_t code);
std::string KeeperResultJson(int32_t code);

// The socket service, the controller and the keeper of one command; the destructor releases the keeper
// first, then what it works through.
class CKeeperSession {
  public:
    CKeeperSession() = default;
    ~CKeeperSession();
    CKeeperSession(const CKeeperSession&) = delete;
    CKeeperSession& operator=(const CKeeperSession&) = delete;

    // Opens the device library, finds the device (a search for --mac; the neighbour table for --host) and
    // creates the keeper: login with its prompts, then the load of the settings, with the keeper's own waits.
    // 0 once the keeper is ready; otherwise the failure has been reported on stderr and the exit status is
    // returned.
    int Open(const char* command, const KeeperOptions& options);
    CServerKeeper& keeper() const { return *keeper_; }

  private:
    AsyncService* service_ = nullptr;
    ServerController* controller_ = nullptr;
    std::unique_ptr<CCliPrompter> prompter_;
    std::unique_ptr<CServerKeeper> keeper_;
};

#endif
