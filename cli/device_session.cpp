/*
 * Handles the connection options every device command shares and the session with the
 * device-control libraries. ParseConnectionOption takes one option at a time.
 * CompleteDeviceOptions then checks that a host was given and asks on the terminal for a password
 * not yet given. CDeviceSession::Connect creates the async service, controller and manager in that
 * order, hands them host, user, password, port and time-out, and connects. Failures are printed
 * with the library's text and become an exit status. Password buffers are zeroed as soon as they
 * are done with.
 */
#include "cli/device_session.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <termios.h>
#include <unistd.h>

#include "cli/whole_number.h"

const char* const kConnectionUsage =
    "  --host HOST        the device's address or name (required)\n"
    "  --port PORT        its HTTP port (default 80)\n"
    "  --user USER        the user name (default root)\n"
    "  --password-file FILE\n"
    "                     reads the password from the first line of FILE (recommended)\n"
    "  --password -       reads the password from the first line of standard input (recommended)\n"
    "  --password PASS    the password itself; other users of this PC can see it in the process list\n"
    "                     Without any of these the terminal asks for it (without echo), and when stdin is\n"
    "                     not a terminal it is an error.\n"
    "  --timeout MS       time-out of every request in milliseconds (default 45000)\n"
    "Exit status: 0 on success, 2 for a usage error, 64 + the low six bits of a device-control library code\n"
    "(0x800900xx, shown with its text on stderr), 1 for any other failure.\n";

namespace {

// A library code whose low six bits are 0x05 exits with 64 + 5 = 69.
constexpr int kLibraryExitBase = 64;
constexpr uint32_t kLibraryCodeMask = 0x3F;

constexpr size_t kPasswordMax = SERVER_PASSWORD_SIZE - 2;

// Reads the password from the first line of `in` (without its line end; an empty input is an empty
// password). False when it cannot be read, is longer than kPasswordMax or holds a NUL byte (which would cut
// it short where the libraries take it as a C text).
bool ReadPasswordLine(FILE* in, std::string* password) {
    char* line = nullptr;
    size_t room = 0;
    // getline returns -1 both at end of input and on error. The -1 counts as a read only at end of
    // file without an error, which is how empty input gives an empty password.
    const ssize_t length = getline(&line, &room, in);
    const bool read = length >= 0 || (feof(in) && !ferror(in));
    const size_t used = length > 0 ? static_cast<size_t>(length) : 0;
    size_t end = 0;
    // The scan stops at the first CR, LF or NUL, so "abc\r\n" gives "abc".
    while (end < used && line[end] != '\r' && line[end] != '\n' && line[end] != '\0')
        ++end;
    // A scan that stopped at a NUL byte is refused. end == used means the line had no line end at
    // all, as a last line without a newline.
    const bool fits = end <= kPasswordMax && (end == used || line[end] != '\0');
    if (read && fits)
        password->assign(line ? line : "", end);
    if (line) {
        // The whole buffer getline allocated is zeroed before it is freed, not just the part read.
        memset(line, 0, room);
        free(line);
    }
    return read && fits;
}

} // namespace

bool ReadTerminalYes(const std::string& prompt) {
    fprintf(stderr, "%s", prompt.c_str());
    fflush(stderr);
    // Only 15 characters are read, so the rest of a longer line stays on stdin. The answer must be
    // y, Y or "yes" in any case; anything else, end of input included, means no.
    char answer[16] = {};
    if (fgets(answer, sizeof answer, stdin) == nullptr)
        answer[0] = '\0';
    answer[strcspn(answer, "\r\n")] = '\0';
    return !strcmp(answer, "y") || !strcmp(answer, "Y") || !strcasecmp(answer, "yes");
}

bool ReadTerminalPassword(const char* prompt, std::string* password) {
    fprintf(stderr, "%s", prompt);
    fflush(stderr);
    termios saved{};
    // When stdin is not a terminal, this fails before anything is read.
    if (tcgetattr(STDIN_FILENO, &saved) != 0)
        return false;
    termios silent = saved;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // TCSAFLUSH drops input typed before the prompt. Echo comes back even when the read fails, and
    // the newline stands in for the Enter that was not echoed.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    const bool read = ReadPasswordLine(stdin, password);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    fprintf(stderr, "\n");
    return read;
}

bool ReadSecretFromStdin(const char* option, const char* prompt, std::string* secret, std::string* error) {
    // A terminal gets the prompt with echo off; any other stdin is read for its first line without
    // a prompt.
    if (isatty(STDIN_FILENO) ? ReadTerminalPassword(prompt, secret) : ReadPasswordLine(stdin, secret))
        return true;
    *error = std::string(option) + " -: no password of at most 64 characters on standard input";
    return false;
}

bool ReadSecretFile(const char* option, const char* path, std::string* secret, std::string* error) {
    // The "e" mode flag opens the file close-on-exec, so programs started later do not inherit it.
    FILE* file = fopen(path, "re");
    if (file == nullptr) {
        *error = std::string(option) + " " + path + ": cannot be read: " + strerror(errno);
        return false;
    }
    const bool read = ReadPasswordLine(file, secret);
    fclose(file);
    if (!read)
        *error =
            std::string(option) + " " + path + ": no password of at most 64 characters on its first line";
    return read;
}

// Returns 0 without moving *index when the argument is not a connection option, -1 with *error, or
// 1 with *index on the value just taken. Repeating an option overrides its earlier value.
int ParseConnectionOption(int argc, char** argv, int* index, DeviceOptions* options, std::string* error) {
    static const char* const kNames[] = {"--host",     "--port",          "--user",
                                         "--password", "--password-file", "--timeout"};
    const char* name = argv[*index];
    bool known = false;
    for (const char* candidate : kNames)
        known = known || strcmp(name, candidate) == 0;
    if (!known)
        return 0;
    if (*index + 1 >= argc) {
        *error = std::string(name) + " needs a value";
        return -1;
    }
    // The value is taken before it is checked, so on -1 *index already points at it.
    const char* value = argv[++*index];
    if (!strcmp(name, "--host")) {
        if (!*value || strlen(value) >= SERVER_HOST_SIZE) {
            *error = "--host takes a name or address of 1 to 128 characters";
            return -1;
        }
        options->host = value;
    } else if (!strcmp(name, "--port")) {
        if (!ParseWholeNumber(value, 1, 65535, &options->port)) {
            *error = "--port takes a number from 1 to 65535";
            return -1;
        }
    } else if (!strcmp(name, "--user")) {
        if (strlen(value) >= SERVER_USER_SIZE) {
            *error = "--user takes at most 64 characters";
            return -1;
        }
        options->user = value;
    } else if (!strcmp(name, "--password-file")) {
        if (!ReadSecretFile(name, value, &options->password, error))
            return -1;
        options->passwordGiven = true;
    } else if (!strcmp(name, "--password") && !strcmp(value, "-")) {
        if (!ReadSecretFromStdin(name, "Password: ", &options->password, error))
            return -1;
        options->passwordGiven = true;
    } else if (!strcmp(name, "--password")) {
        if (strlen(value) > kPasswordMax) {
            *error = "--password takes at most 64 characters";
            return -1;
        }
        options->password = value;
        options->passwordGiven = true;
    } else if (!ParseWholeNumber(value, 1, 3600 * 1000, &options->timeoutMs)) {
        *error = "--timeout takes milliseconds from 1 to 3600000";
        return -1;
    }
    return 1;
}

// Meant to run after every option is parsed, so the terminal is asked only when no option gave a
// password.
bool CompleteDeviceOptions(DeviceOptions* options, std::string* error) {
    if (options->host.empty()) {
        *error = "--host is required";
        return false;
    }
    if (options->passwordGiven)
        return true;
    if (!isatty(STDIN_FILENO)) {
        *error = "no --password-file or --password given, and stdin is not a terminal to ask for it";
        return false;
    }
    if (!ReadTerminalPassword("Password: ", &options->password)) {
        *error = "no password of at most 64 characters was entered";
        return false;
    }
    options->passwordGiven = true;
    return true;
}

// Release runs in reverse order of creation, and only for what was created, so a Connect that
// failed partway is cleaned up too.
CDeviceSession::~CDeviceSession() {
    if (manager_)
        ServerManager_Release(&manager_);
    if (controller_)
        ServerController_Release(&controller_);
    if (service_)
        AsyncService_Release(&service_);
}

int32_t CDeviceSession::Connect(const DeviceOptions& options) {
    // Each step runs only if the one before succeeded. The version info is filled in either way.
    int32_t result = AsyncService_Initial(&service_, 1);
    ServerInterfaceVersion version{};
    ServerController_InitVersionInfo(&version);
    if (!result)
        result = ServerController_Initial(&controller_, service_, 1, 0, &version);
    if (!result)
        result = ServerManager_Initial(controller_, &manager_);
    if (result)
        return result;
    ServerInfo info{};
    snprintf(info.host, sizeof info.host, "%s", options.host.c_str());
    snprintf(info.user, sizeof info.user, "%s", options.user.c_str());
    snprintf(info.password, sizeof info.password, "%s", options.password.c_str());
    info.httpPort = options.port;
    info.timeoutMs = options.timeoutMs;
    result = ServerManager_SetServerInfo(manager_, &info);
    // The copy of the password in info is zeroed right after it is handed over, whether or not
    // that succeeded.
    memset(info.password, 0, sizeof info.password);
    if (result)
        return result;
    char model[64] = {};
    // The model name filled in here is not used further by this function.
    result = ServerManager_Connect(manager_, model, sizeof model);
    if (!result)
        result = ServerManager_GetModelFamily(manager_, &family_);
    return result;
}

int ReportDeviceFailure(const char* command, const char* what, int32_t code) {
    fprintf(stderr, "setrova-cli %s: %s: %s (0x%08X)\n", command, what, ServerResult_Text(code),
            static_cast<unsigned>(code));
    return ReportDeviceExit(code);
}

// Only codes the library marks as its own get 64 plus the low six bits; every other failure gets
// 1.
int ReportDeviceExit(int32_t code) {
    if (SERVER_RESULT_IS_OWN(code))
        return kLibraryExitBase + static_cast<int>(static_cast<uint32_t>(code) & kLibraryCodeMask);
    return 1;
}
