// Opening a web address with the user's browser, without a shell: xdg-open, else the first $BROWSER command.
#include "platform/browser.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "base/os_result.h"

extern char** environ;

namespace {

// Only web and stream addresses go to a browser (xdg-open hands an rtsp address to the desktop's media
// player): another scheme could make xdg-open run a local file or a program, and a control character has no
// place in an address.
bool IsWebAddress(const char* url) {
    static const char* const kSchemes[] = {"http://", "https://", "rtsp://"};
    size_t schemeLength = 0;
    for (const char* scheme : kSchemes) {
        if (strncasecmp(url, scheme, std::strlen(scheme)) == 0)
            schemeLength = std::strlen(scheme);
    }
    if (schemeLength == 0 || url[schemeLength] == '\0')
        return false;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(url); *c != '\0'; ++c) {
        if (*c < 0x20 || *c == 0x7f)
            return false;
    }
    return true;
}

// One word of a $BROWSER command with "%s" replaced by the address and "%%" by a percent sign.
std::string ExpandBrowserWord(const std::string& word, const std::string& url, bool* usedUrl) {
    std::string expanded;
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '%' && i + 1 < word.size() && word[i + 1] == 's') {
            expanded += url;
            *usedUrl = true;
            ++i;
        } else if (word[i] == '%' && i + 1 < word.size() && word[i + 1] == '%') {
            expanded += '%';
            ++i;
        } else {
            expanded += word[i];
        }
    }
    return expanded;
}

// The first entry of the colon-separated $BROWSER list that is not blank; empty when there is none.
std::string FirstBrowserCommand(const std::string& variable) {
    for (size_t start = 0; start < variable.size();) {
        size_t end = variable.find(':', start);
        if (end == std::string::npos)
            end = variable.size();
        const std::string entry = variable.substr(start, end - start);
        if (entry.find_first_not_of(" \t") != std::string::npos)
            return entry;
        start = end + 1;
    }
    return std::string();
}

// The argument vector of the first command of $BROWSER for `url`: the command split on blanks; empty when
// the variable holds no command.
std::vector<std::string> BrowserCommand(const char* browserVariable, const std::string& url) {
    const std::string command = FirstBrowserCommand(browserVariable != nullptr ? browserVariable : "");
    std::vector<std::string> words;
    bool usedUrl = false;
    for (size_t start = command.find_first_not_of(" \t"); start != std::string::npos;
         start = command.find_first_not_of(" \t", start)) {
        size_t end = command.find_first_of(" \t", start);
        if (end == std::string::npos)
            end = command.size();
        words.push_back(ExpandBrowserWord(command.substr(start, end - start), url, &usedUrl));
        start = end;
    }
    if (!words.empty() && !usedUrl)
        words.push_back(url);
    return words;
}

// Waits for the started program on a thread of its own, so that it leaves no zombie and the caller does not
// wait for the browser.
void ReapWhenDone(pid_t pid) {
    auto reap = [pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    };
    try {
        std::thread(reap).detach();
    } catch (const std::system_error&) {
        // No thread to spare: reap it here rather than leave a zombie. xdg-open hands the address on to the
        // running browser and ends at once, so this is a short wait in the usual case.
        reap();
    }
}

// Starts `words` (the program is searched on PATH when its name has no slash) in a session of its own, with
// the default handling of every signal, no blocked signal, and no input; false when it cannot be started.
bool StartProgram(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    // Ignored signals stay ignored across exec; the browser should not inherit ours.
    sigset_t defaultSignals;
    sigemptyset(&defaultSignals);
    sigaddset(&defaultSignals, SIGPIPE);
    sigaddset(&defaultSignals, SIGCHLD);
    posix_spawnattr_setsigdefault(&attributes, &defaultSignals);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    flags |= POSIX_SPAWN_SETSID; // the browser outlives a Ctrl+C in the terminal that started the program
#endif
    posix_spawnattr_setflags(&attributes, flags);

    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return false;
    ReapWhenDone(pid);
    return true;
}

} // namespace

int32_t Platform_OpenUrl(const char* url) {
    if (url == nullptr)
        return OS_E_BAD_ARGUMENT;
    if (!IsWebAddress(url))
        return PLATFORM_E_URL_REFUSED;
    if (StartProgram({"xdg-open", url}))
        return 0;
    const std::vector<std::string> browser = BrowserCommand(std::getenv("BROWSER"), url);
    if (!browser.empty() && StartProgram(browser))
        return 0;
    return PLATFORM_E_NO_BROWSER;
}
