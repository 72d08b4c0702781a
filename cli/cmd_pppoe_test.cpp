// setrova-cli pppoe-test: has the device try a PPPoE account against the cable/DSL modem (the test of the
// wizard's PPPoE page) and says whether the user name and password work. The device's own PPPoE account is
// put back afterwards. The account's password comes from a file or standard input, never from the command
// line, and is never printed.
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/json_text.h"
#include "cli/keeper_session.h"

namespace {

// Parses the keeper arguments plus three account options, which ParseAccountOption handles, and
// refuses to run unless both the user and the password were given. It then opens a keeper session
// and has the keeper test the account. The outcome is printed as the wizard's message together
// with the keeper's result line or JSON members, and the exit status is 0 only for a zero result.
// The password is held only in PppoeAccount, whose destructor overwrites it when the command
// returns.
const KeeperCommand kPppoeTest = {
    "pppoe-test",
    "usage: setrova-cli pppoe-test --mac MAC | --host HOST  --pppoe-user USER\n"
    "                              --pppoe-password-file FILE | --pppoe-password -  [--json] [--yes] "
    "[--seconds S]\n"
    "                              [connection options]\n"
    "  Has the device try the PPPoE account USER with its password, then puts the device's own PPPoE "
    "account\n"
    "  back. The test takes up to about two minutes.\n"
    "  --pppoe-user USER  the account's user name\n"
    "  --pppoe-password-file FILE\n"
    "                     reads the account's password from the first line of FILE\n"
    "  --pppoe-password - reads it from the first line of standard input (on a terminal: typed without "
    "echo)\n"
    "  These are the PPPoE account's; --user, --password-file and --password are the device's own login.\n"
    "  Exit status 0 only when the device reached the Internet with the account.\n"};

// What the wizard's PPPoE page says about a test's outcome.
const char* TestMessage(int32_t code) {
    // Any code not listed here, including other keeper or connection errors, falls to the generic
    // message.
    switch (code) {
    case 0:
        return "Username and password are correct.";
    case SERVER_KEEPER_E_PPPOE_TEST_01:
        return "Cannot find cable/DSL modem. Please check the connection status of your cable/DSL modem.";
    case SERVER_KEEPER_E_PPPOE_TEST_02:
        return "Username/password is incorrect.";
    case SERVER_KEEPER_E_PPPOE_TEST_03:
        return "Build PPPoE connection timeout. Please check the connection status of your cable/DSL modem.";
    case SERVER_KEEPER_E_PPPOE_TEST_04:
        return "Build PPPoE connection failed. Please check the connection status of your cable/DSL modem.";
    default:
        return "Unknown error. Please check the connection status of your cable/DSL modem.";
    }
}

struct PppoeAccount {
    std::string user;
    bool userGiven = false;
    std::string password;
    bool passwordGiven = false;
    // Overwrites the password's characters with NULs before the string is released.
    ~PppoeAccount() { password.assign(password.size(), '\0'); }
};

// Returns 0 for an argument it does not own and 1 after taking an option and its value, or -1 with
// error set. A repeated option replaces the earlier value, and the user counts as given even when
// empty.
int ParseAccountOption(int argc, char** argv, int* index, PppoeAccount* account, std::string* error) {
    const std::string name = argv[*index];
    if (name != "--pppoe-user" && name != "--pppoe-password-file" && name != "--pppoe-password")
        return 0;
    // All three options take a value, so a missing one is refused before the index moves.
    if (*index + 1 >= argc) {
        *error = name + " needs a value";
        return -1;
    }
    const char* value = argv[++*index];
    if (name == "--pppoe-user") {
        account->user = value;
        account->userGiven = true;
        return 1;
    }
    bool read = false;
    if (name == "--pppoe-password-file")
        read = ReadSecretFile(name.c_str(), value, &account->password, error);
    else if (std::string(value) == "-")
        read = ReadSecretFromStdin(name.c_str(), "PPPoE password: ", &account->password, error);
    else
        *error = "--pppoe-password takes only - (standard input); use --pppoe-password-file for a file";
    // passwordGiven reflects only the most recent password option, so a later failed read leaves
    // it false.
    account->passwordGiven = read;
    return read ? 1 : -1;
}

} // namespace

int RunPppoeTestCommand(int argc, char** argv) {
    KeeperOptions options;
    PppoeAccount account;
    const auto takeAccount = [&account](int count, char** args, int* index, std::string* error) {
        return ParseAccountOption(count, args, index, &account, error);
    };
    bool done = false;
    if (int status = ParseKeeperArguments(kPppoeTest, argc, argv, takeAccount, &options, &done);
        status != 0 || done)
        return status;
    if (!account.userGiven || !account.passwordGiven)
        return KeeperUsageError(
            kPppoeTest, "name the account with --pppoe-user and --pppoe-password-file or --pppoe-password -");

    CKeeperSession session;
    if (int status = session.Open(kPppoeTest.name, options))
        return status;
    uint32_t success = 0;
    // The keeper fills success, which only the JSON output reports; the message and the exit
    // status go by result.
    const int32_t result = session.keeper().TestPppoeAccount(account.user, account.password, &success);
    if (options.json) {
        std::printf("{\"success\": %s, \"message\": %s, %s}\n", JsonBool(success != 0),
                    JsonString(TestMessage(result)).c_str(), KeeperResultJson(result).c_str());
    } else {
        std::printf("%s\n%s\n", TestMessage(result), KeeperResultLine(result).c_str());
    }
    // Any nonzero result, from a failed test or a session error, gets its exit status from
    // ReportDeviceExit.
    return result == 0 ? 0 : ReportDeviceExit(result);
}
