/*
 * Adds or removes a device's /32 address on eth0 by spawning the ip command and waiting for it to
 * exit. Both public calls go through one helper and differ only in the ip verb.
 */
#include "lab/devsim/interface_address.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace devsim {
namespace {

constexpr char kInterface[] = "eth0";

bool RunIp(const char* verb, const std::string& address, std::string* error) {
    std::vector<std::string> words = {"ip", "address", verb, address + "/32", "dev", kInterface};
    // posix_spawnp wants mutable char*; the pointers stay valid while `words` lives, which covers
    // the spawn.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failure = posix_spawnp(&pid, "ip", nullptr, nullptr, argv.data(), environ);
    if (failure != 0) {
        *error = std::string("cannot run ip: ") + std::strerror(failure);
        return false;
    }
    int status = 0;
    // Retried only when a signal interrupts the wait; any other waitpid failure is reported.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            *error = std::string("waitpid: ") + std::strerror(errno);
            return false;
        }
    }
    // A child killed by a signal fails the call just as a non-zero exit does.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = std::string("ip address ") + verb + " " + address + "/32 dev " + kInterface + " failed";
        return false;
    }
    return true;
}

} // namespace

// "replace" rather than "add", so an address that is there already (a lab test's set-up) is no failure.
bool AddInterfaceAddress(const std::string& address, std::string* error) {
    return RunIp("replace", address, error);
}

bool RemoveInterfaceAddress(const std::string& address, std::string* error) {
    return RunIp("del", address, error);
}

} // namespace devsim
