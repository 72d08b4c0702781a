/*
 * Shared helpers for the labkit's simulators, which are set up through files and report through
 * logs with one line per event. A run gets its file names from NewScratchBase. WriteDevsimFolder
 * (or the caller) writes the input files, and AddAddresses runs `ip` in the namespace when an
 * address may be missing. LabProcess::Start launches the simulator, and WaitUntilReady polls until
 * a ready test passes, usually a log line starting "ready ". Later the log is read back by line
 * prefix and key=value field, with ReadLines, StartsWith and Field.
 */
#include "lab/labkit/sim_files.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace lab {
namespace internal {
namespace {

// Each wait gets its own 5 s, counted from when it starts. At 20 ms a step, that is about 250
// polls.
constexpr auto kReadyBudget = std::chrono::seconds(5);
constexpr auto kPollStep = std::chrono::milliseconds(20);

} // namespace

// The process id and an atomic counter make each name different from every earlier call, including
// calls from other threads. For example, kind "ssdp", ns "lan1" and pid 4242 give
// DIR/ssdp-lan1-4242-0 on the first call and DIR/ssdp-lan1-4242-1 on the next.
std::string NewScratchBase(const LabEnvironment& lab, const std::string& kind, const std::string& ns) {
    // Several simulators may run during one lab (one after the other in a namespace, or side by side in
    // different ones): each gets files of its own.
    static std::atomic<unsigned> serial{0};
    return lab.dir + "/" + kind + "-" + ns + "-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
}

// A file that cannot be opened gives an empty list, the same as an empty file. A final newline
// adds no empty last line.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// A file that cannot be read gives "", which lets error texts quote a process's output without a
// separate check.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Any earlier content is truncated. The result is the stream state after the flush, so it is false
// when the file could not be opened or written.
bool WriteAll(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file.flush());
}

// Only whole words match, because the '=' is part of the comparison: key "to" matches
// "to=multicast" but not "tox=1". The first match wins. A value cannot contain blanks, and "to="
// cannot be told apart from an absent key.
std::string Field(const std::string& line, const std::string& key) {
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        if (word.compare(0, key.size() + 1, key + "=") == 0)
            return word.substr(key.size() + 1);
    }
    return "";
}

bool StartsWith(const std::string& line, const char* word) {
    return line.compare(0, std::char_traits<char>::length(word), word) == 0;
}

// The whole file is reread on each call, which is how repeated ready polls see lines appended
// since the last one.
bool HasLineStartingWith(const std::string& path, const char* word) {
    for (const std::string& line : ReadLines(path)) {
        if (StartsWith(line, word))
            return true;
    }
    return false;
}

bool AddAddresses(const LabEnvironment& lab, const std::string& ns, const std::vector<std::string>& addresses,
                  std::string* error) {
    if (addresses.empty())
        return true;
    // One `ip -batch` for all of them; -force goes on past an address that is there already.
    const std::string base = NewScratchBase(lab, "addresses", ns);
    std::string batch;
    for (const std::string& address : addresses)
        batch += "address add " + address + "/32 dev eth0\n";
    if (!WriteAll(base + ".batch", batch)) {
        *error = "cannot write " + base + ".batch";
        return false;
    }
    std::unique_ptr<LabProcess> ip =
        LabProcess::Start(ns, {"ip", "-force", "-batch", base + ".batch"}, base + ".out", error);
    if (!ip)
        return false;
    // Waits at most 5 s for ip to finish, then calls Stop in either case. ip's exit status and
    // output are not looked at, so an address that was not added only shows when the simulator
    // cannot use it.
    const auto deadline = std::chrono::steady_clock::now() + kReadyBudget;
    while (ip->Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kPollStep);
    ip->Stop();
    // Failures of addresses that exist already are expected: the simulator's own start tells whether
    // every address is usable.
    return true;
}

// Any address that is not dotted IPv4 text, and any failed connect, gives false. SOCK_CLOEXEC
// keeps the probe socket out of processes started in the meantime.
bool AcceptsConnections(const std::string& address, uint16_t port) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1)
        return false;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
    close(fd);
    return connected;
}

// `ready` is tested before the running and deadline checks, so a process that is ready on the
// first poll passes at once. An exit or the deadline is only noticed between polls, up to 20 ms
// late.
bool WaitUntilReady(LabProcess* process, const std::function<bool()>& ready, const std::string& what,
                    const std::string& outputPath, std::string* error) {
    const auto deadline = std::chrono::steady_clock::now() + kReadyBudget;
    while (!ready()) {
        if (!process->Running() || std::chrono::steady_clock::now() >= deadline) {
            process->Stop();
            *error = what + " did not get ready: " + ReadAll(outputPath);
            return false;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    return true;
}

// mkdir fails on a folder that already exists, so each run needs a fresh folder. Fixture names are
// joined to the folder as given.
bool WriteDevsimFolder(const std::string& folder, const std::vector<std::string>& deviceLines,
                       const std::vector<std::pair<std::string, std::string>>& fixtures, std::string* error) {
    const std::string devicesPath = folder + "/devices";
    std::string devices;
    for (const std::string& line : deviceLines)
        devices += line + '\n';
    if (mkdir(folder.c_str(), 0755) != 0 || mkdir((folder + "/state").c_str(), 0755) != 0 ||
        !WriteAll(devicesPath, devices)) {
        *error = "cannot write " + devicesPath;
        return false;
    }
    for (const auto& fixture : fixtures) {
        if (!WriteAll(folder + "/" + fixture.first, fixture.second)) {
            *error = "cannot write the fixture " + fixture.first;
            return false;
        }
    }
    return true;
}

// The argument list uses the devices/state/log layout that WriteDevsimFolder writes. On failure,
// WaitUntilReady has already stopped the process, and returning nullptr frees it.
std::unique_ptr<LabProcess> StartDevsim(const LabEnvironment& lab, const std::string& ns, const char* mode,
                                        const std::string& folder, std::string* error) {
    const std::string logPath = folder + "/log";
    const std::string outputPath = folder + "/out";
    std::unique_ptr<LabProcess> process =
        LabProcess::Start(ns,
                          {lab.binDir + "/setrova-devsim", mode, "--devices", folder + "/devices", "--log",
                           logPath, "--state", folder + "/state"},
                          outputPath, error);
    if (!process)
        return nullptr;
    auto ready = [&logPath] { return HasLineStartingWith(logPath, "ready "); };
    if (!WaitUntilReady(process.get(), ready, std::string("setrova-devsim ") + mode + " in " + ns, outputPath,
                        error))
        return nullptr;
    return process;
}

} // namespace internal
} // namespace lab
