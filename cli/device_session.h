// What the device subcommands of setrova-cli share: the connection options, the password prompt, one
// connected manager of the device-control library, and the exit status that carries a library code.
#ifndef SETROVA_CLI_DEVICE_SESSION_H
#define SETROVA_CLI_DEVICE_SESSION_H

#include <stdint.h>

#include <string>

#include "devctl/api/server_controller.h"

// The connection options of a device subcommand. `usage` of the help text lists them as kConnectionUsage.
struct DeviceOptions {
    std::string host;
    uint32_t port = 80;
    std::string user = "root";
    std::string password;
    bool passwordGiven = false;
    uint32_t timeoutMs = 45000;
};

extern const char* const kConnectionUsage;

// Takes the connection option at argv[*index] (and its value, advancing *index). 1 when it was one,
// 0 when argv[*index] is no connection option, -1 with *error for a bad or missing value. --password-file FILE
// and --password - read the password at once, from the first line of FILE or of standard input; *error then
// names the file and what went wrong, never the password.
int ParseConnectionOption(int argc, char** argv, int* index, DeviceOptions* options, std::string* error);

// Reads one line typed on the terminal with echo switched off, after `prompt` on stderr. False when stdin
// is no terminal or no password of at most 64 characters was entered.
bool ReadTerminalPassword(const char* prompt, std::string* password);

// Writes `prompt` on stderr and reads one line typed on the terminal: true for y, Y or yes (in any case).
// The caller has checked that stdin is a terminal.
bool ReadTerminalYes(const std::string& prompt);

// A secret given by the option `option` ("--password", "--pppoe-password-file", ...), read at once so that
// it never stands on the command line: the first line of the file `path`, or with ...FromStdin the first line
// of standard input (on a terminal, a line typed without echo after `prompt`). At most 64 characters. *error
// names the option, the file and what went wrong, never the secret.
bool ReadSecretFile(const char* option, const char* path, std::string* secret, std::string* error);
bool ReadSecretFromStdin(const char* option, const char* prompt, std::string* secret, std::string* error);

// Completes the options once all are parsed: --host is required, and a password not given is asked for on
// the terminal without echo. Nothing waits for input when stdin is not a terminal: false with *error then.
bool CompleteDeviceOptions(DeviceOptions* options, std::string* error);

// One asynchronous socket service, a controller and one manager connected to the device; everything is
// released again by the destructor.
class CDeviceSession {
  public:
    CDeviceSession() = default;
    ~CDeviceSession();
    CDeviceSession(const CDeviceSession&) = delete;
    CDeviceSession& operator=(const CDeviceSession&) = delete;

    // 0 once connected, else the library's code.
    int32_t Connect(const DeviceOptions& options);
    ServerManager* manager() const { return manager_; }
    int32_t family() const { return family_; }

  private:
    AsyncService* service_ = nullptr;
    ServerController* controller_ = nullptr;
    ServerManager* manager_ = nullptr;
    int32_t family_ = SERVER_FAMILY_UNKNOWN_LEGACY;
};

// Prints "setrova-cli <command>: <what>: <code text> (0x........)" on stderr and returns the exit status
// for the code: 64 + the low six bits for a device-control library code (0x800900xx), 1 for any other.
int ReportDeviceFailure(const char* command, const char* what, int32_t code);
// The exit status for a code alone, as ReportDeviceFailure gives it.
int ReportDeviceExit(int32_t code);

#endif
