// setrova-cli params: read, change or list a device's parameters through the device-control library.
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/device_session.h"
#include "cli/param_dump.h"
#include "devctl/param/param_result.h"

namespace {

// Takes an action word first, then connection options and names in any order, and checks the words
// against the action before connecting. It then connects one device session and runs Get, Set or
// Dump on its manager. Get reads each name separately and carries on after failures. Set stops at
// the first rejected change and sends a single update only after every change was accepted. Dump
// fetches the whole list in one request and hides secrets.
constexpr const char* kCommand = "params";
constexpr const char* kUsage =
    "usage: setrova-cli params get NAME... | set NAME=VALUE... | dump   --host HOST [options]\n"
    "  get    prints name=value for each NAME\n"
    "  set    changes each NAME (which must exist on the device) and sends all changes in one update;\n"
    "         like the setup wizard's apply, the update makes the device REBOOT to take them\n"
    "  dump   prints every parameter the device reports; secrets (passwords, keys) only as (hidden):\n"
    "         ask for one by name with get\n";
// First buffer size for a single value; a longer value is reported as cut and read again at the
// size it needs.
constexpr uint32_t kFirstValueSize = 4096;
// Dump reads the whole list into one buffer of this size; a longer list is reported as an error
// instead of being truncated.
constexpr uint32_t kDumpSize = 1024 * 1024;
constexpr char kParameterList[] = "/cgi-bin/admin/getparam.cgi";

int UsageError(const std::string& message) {
    fprintf(stderr, "setrova-cli params: %s\n%s%s", message.c_str(), kUsage, kConnectionUsage);
    return 2;
}

void PrintParameter(const std::string& name, const char* value, size_t length) {
    fwrite(name.data(), 1, name.size(), stdout);
    fputc('=', stdout);
    fwrite(value, 1, length, stdout);
    fputc('\n', stdout);
}

// Reads one value, growing the buffer once when the first one was too small (the size comes back in UTF-16
// units, each at most four bytes of UTF-8).
int32_t ReadValue(ServerManager* manager, const std::string& name, std::string* value) {
    std::vector<char> buffer(kFirstValueSize);
    uint32_t size = kFirstValueSize;
    int32_t result = ServerManager_GetParamValue(manager, name.c_str(), buffer.data(), &size);
    if (result == PARAM_E_VALUE_CUT) {
        // The returned size counts UTF-16 units, so it gets 4 bytes each plus one for the NUL:
        // 5000 units give a 20001-byte buffer. Only one retry is made, and its result is returned
        // as is.
        buffer.assign(static_cast<size_t>(size) * 4 + 1, '\0');
        size = static_cast<uint32_t>(buffer.size());
        result = ServerManager_GetParamValue(manager, name.c_str(), buffer.data(), &size);
    }
    // The value is copied up to its first NUL.
    if (!result)
        *value = buffer.data();
    return result;
}

int Get(ServerManager* manager, const std::vector<std::string>& names) {
    int status = 0;
    for (const std::string& name : names) {
        std::string value;
        const int32_t result = ReadValue(manager, name, &value);
        if (result) {
            const int failed = ReportDeviceFailure(kCommand, name.c_str(), result);
            // The exit status of the first failure is kept, and the remaining names are still read
            // and printed.
            status = status ? status : failed;
            continue;
        }
        PrintParameter(name, value.data(), value.size());
    }
    return status;
}

int Set(ServerManager* manager, const std::vector<std::string>& assignments) {
    for (const std::string& assignment : assignments) {
        // Each assignment was checked to hold an = that is not its first character, so the split
        // is valid. The value is everything after the first =, so "x=a=b" sets x to "a=b" and "x="
        // sets it to an empty string.
        const size_t equals = assignment.find('=');
        const std::string name = assignment.substr(0, equals);
        const int32_t result =
            ServerManager_SetParamValue(manager, name.c_str(), assignment.c_str() + equals + 1, 1);
        if (result)
            return ReportDeviceFailure(kCommand, name.c_str(), result);
    }
    // The changes take effect only through this one update; an earlier rejected change returns
    // before it, so the update is not sent.
    const int32_t result = ServerManager_UpdateRemoteConfigBlock(manager);
    if (result)
        return ReportDeviceFailure(kCommand, "update", result);
    fprintf(stderr, "setrova-cli params: %zu change(s) sent; the device reboots to take them\n",
            assignments.size());
    return 0;
}

// The device's whole list: printed as name=value, secrets hidden.
int Dump(ServerManager* manager) {
    std::vector<char> reply(kDumpSize);
    uint32_t size = kDumpSize;
    const int32_t result =
        ServerManager_SendCommandReadBlock(manager, kParameterList, 0, reply.data(), &size, nullptr);
    // SERVER_MORE_DATA means the reply did not fit in kDumpSize.
    if (result == SERVER_MORE_DATA)
        return ReportDeviceFailure(kCommand, "the parameter list is longer than 1 MiB", result);
    if (result)
        return ReportDeviceFailure(kCommand, "dump", result);
    // Parameters print in list order; for names that ParamDump_IsSecret flags, the 8 bytes of
    // "(hidden)" are printed in place of the value.
    for (const DumpedParameter& parameter : ParamDump_Read(std::string(reply.data()))) {
        if (ParamDump_IsSecret(parameter.name))
            PrintParameter(parameter.name, "(hidden)", 8);
        else
            PrintParameter(parameter.name, parameter.value.data(), parameter.value.size());
    }
    return 0;
}

} // namespace

int RunParamsCommand(int argc, char** argv) {
    // Help is recognised only as the first argument.
    if (argc >= 1 && (!strcmp(argv[0], "--help") || !strcmp(argv[0], "-h"))) {
        printf("%s%s", kUsage, kConnectionUsage);
        return 0;
    }
    if (argc < 1)
        return UsageError("an action is required");
    const std::string action = argv[0];
    if (action != "get" && action != "set" && action != "dump")
        return UsageError("unknown action \"" + action + "\"");
    DeviceOptions options;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        std::string error;
        // A negative result is an error. Nonzero means the argument was taken, and i may have
        // moved past its value. Zero leaves the argument to be treated as a name.
        const int taken = ParseConnectionOption(argc, argv, &i, &options, &error);
        if (taken < 0)
            return UsageError(error);
        if (taken)
            continue;
        // Any other word starting with -- is refused; a word with a single dash is kept as a name
        // or an assignment.
        if (argv[i][0] == '-' && argv[i][1] == '-')
            return UsageError(std::string("unknown option \"") + argv[i] + "\"");
        words.push_back(argv[i]);
    }
    if (action == "dump" && !words.empty())
        return UsageError("dump takes no names");
    if (action != "dump" && words.empty())
        return UsageError(action + " needs at least one " + (action == "get" ? "NAME" : "NAME=VALUE"));
    for (const std::string& word : words) {
        // Set words need an = after a nonempty name, which Set relies on when it splits them.
        if (action == "set" && (word.find('=') == std::string::npos || word[0] == '='))
            return UsageError("set takes NAME=VALUE, not \"" + word + "\"");
    }
    std::string error;
    // Options are completed and checked before connecting, so usage errors exit with 2 before any
    // session is opened.
    if (!CompleteDeviceOptions(&options, &error))
        return UsageError(error);

    CDeviceSession session;
    const int32_t result = session.Connect(options);
    if (result)
        return ReportDeviceFailure(kCommand, ("connecting to " + options.host).c_str(), result);
    if (action == "get")
        return Get(session.manager(), words);
    if (action == "set")
        return Set(session.manager(), words);
    return Dump(session.manager());
}
