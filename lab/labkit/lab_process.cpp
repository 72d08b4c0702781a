// Processes inside lab namespaces, started through `ip netns exec` so they see the namespace exactly as a
// command of `setrova-lab run` does (including the pc's own resolver configuration).
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <thread>

#include "lab/labkit/lab_env.h"

namespace lab {
namespace {

constexpr auto kStopGrace = std::chrono::seconds(2);
constexpr auto kPollStep = std::chrono::milliseconds(10);

int StatusCode(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// Forks and execs `ip netns exec NS argv...`, or argv itself in the caller's own namespace when NS is empty. The child dies with its parent (PR_SET_PDEATHSIG survives
// the exec of ip and of the command, which ip execs in place), so a crashed test leaves nothing running.
// A failed exec is reported back through a close-on-exec pipe. -1 with a reason when nothing started.
pid_t Spawn(const std::string& ns, const std::vector<std::string>& argv, const std::string& logPath,
            std::string* error) {
    if (argv.empty()) {
        *error = "empty command";
        return -1;
    }
    std::vector<std::string> full;
    if (!ns.empty())
        full = {"ip", "netns", "exec", ns};
    full.insert(full.end(), argv.begin(), argv.end());
    std::vector<char*> args;
    for (std::string& arg : full)
        args.push_back(&arg[0]);
    args.push_back(nullptr);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        *error = std::string("pipe: ") + std::strerror(errno);
        return -1;
    }
    const pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0) {
        *error = std::string("fork: ") + std::strerror(errno);
        close(report[0]);
        close(report[1]);
        return -1;
    }
    if (pid == 0) {
        close(report[0]);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        if (!logPath.empty()) {
            int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
            if (log < 0 || dup2(log, STDOUT_FILENO) < 0 || dup2(log, STDERR_FILENO) < 0) {
                int failure = errno;
                (void)!write(report[1], &failure, sizeof failure);
                _exit(127);
            }
        }
        execvp(args[0], args.data());
        int failure = errno;
        (void)!write(report[1], &failure, sizeof failure);
        _exit(127);
    }
    close(report[1]);
    int failure = 0;
    ssize_t got;
    do {
        got = read(report[0], &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got == sizeof failure) {
        waitpid(pid, nullptr, 0);
        *error = "cannot start `" + (ns.empty() ? "" : "ip netns exec " + ns + " ") + argv[0] + "`: " +
                 std::strerror(failure);
        return -1;
    }
    return pid;
}

} // namespace

std::unique_ptr<LabProcess> LabProcess::Start(const std::string& ns, const std::vector<std::string>& argv,
                                              const std::string& logPath, std::string* error) {
    pid_t pid = Spawn(ns, argv, logPath, error);
    if (pid < 0)
        return nullptr;
    return std::unique_ptr<LabProcess>(new LabProcess(pid));
}

LabProcess::~LabProcess() { Stop(); }

bool LabProcess::Running() {
    if (status_ >= 0)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = StatusCode(status);
        return false;
    }
    return true;
}

int LabProcess::Stop() {
    if (!Running())
        return status_;
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopGrace;
    while (Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kPollStep);
    if (Running()) {
        kill(pid_, SIGKILL);
        int status = 0;
        if (waitpid(pid_, &status, 0) == pid_)
            status_ = StatusCode(status);
    }
    return status_;
}

std::string CommandOutput(const std::string& shellCommand) {
    std::string text;
    if (FILE* pipe = popen(shellCommand.c_str(), "r")) {
        char buffer[512];
        while (size_t length = fread(buffer, 1, sizeof buffer, pipe))
            text.append(buffer, length);
        pclose(pipe);
    }
    return text;
}

int RunCommand(const std::vector<std::string>& argv) {
    return RunInNamespace("", argv);
}

int RunInNamespace(const std::string& ns, const std::vector<std::string>& argv) {
    std::string error;
    pid_t pid = Spawn(ns, argv, "", &error);
    if (pid < 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return StatusCode(status);
}

} // namespace lab
