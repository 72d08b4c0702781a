// The parent's side of AppChild: the fork, the two pipes and the child's end.
#include "tests/gui/startup/app_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "tests/gui/startup/device_rows.h"
#include "tests/support/scripted_prompter.h"

namespace {

// Step of WaitForExit's sleep-and-check loop. A timeout is counted in these steps, so 5000 ms
// allows 100 checks before the kill.
constexpr int kPollStepMs = 50;
// How long the destructor lets a child end after SIGTERM before WaitForExit kills it.
constexpr int kGraceAfterTermMs = 5000;

// A normal exit gives its code, and death by a signal gives 128 plus the signal, so SIGKILL (9)
// reads as 137.
int ExitStatusOf(int waitStatus) {
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

} // namespace

std::unique_ptr<AppChild> AppChild::Start(const ChildDirectories& directories, const std::string& name,
                                          const ChildPlan& plan, std::string* error) {
    // reports carries bytes from child to parent and requests carries them the other way.
    // O_CLOEXEC keeps a program the child execs from holding an end, which would put off the end
    // of file the parent reads.
    int reports[2], requests[2];
    if (pipe2(reports, O_CLOEXEC) != 0 || pipe2(requests, O_CLOEXEC) != 0) {
        *error = "pipe failed";
        return nullptr;
    }
    const ChildFiles files(directories.files + "/" + name);
    const pid_t pid = fork();
    if (pid < 0) {
        *error = "fork failed";
        return nullptr;
    }
    if (pid == 0) {
        close(reports[0]);
        close(requests[1]);
        RunApplicationInChild(directories, files, plan, reports[1], requests[0]);
    }
    // The parent drops the child's ends. If it kept reports[1], the report pipe would never reach
    // end of file.
    close(reports[1]);
    close(requests[0]);
    return std::unique_ptr<AppChild>(new AppChild(pid, reports[0], requests[1], files));
}

AppChild::~AppChild() {
    if (Running()) {
        Signal(SIGTERM);
        WaitForExit(kGraceAfterTermMs);
    }
    close(reportFd_);
    close(requestFd_);
}

// Each byte read sets its sticky flag, so a report that arrives while another is awaited is kept.
// With a timeout the loop stops at the awaited byte. With 0 it drains every byte already there and
// answers whether the awaited one was among them.
bool AppChild::ReadReports(char awaited, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool arrived = false;
    for (;;) {
        // Past the deadline, left turns negative; it is clamped to 0 so poll only checks.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable = {reportFd_, POLLIN, 0};
        char report = 0;
        if (poll(&readable, 1, std::max<int>(0, static_cast<int>(left.count()))) != 1 ||
            read(reportFd_, &report, 1) != 1)
            return arrived; // time is up, or the child has ended (end of file)
        sawMainDialog_ = sawMainDialog_ || report == kChildSawMainDialog;
        shown_ = shown_ || report == kChildShown;
        arrived = arrived || report == awaited;
        if (arrived && timeoutMs > 0)
            return true;
    }
}

// Once shown_ is set, no further read is needed.
bool AppChild::WaitUntilShown(int timeoutMs) {
    return shown_ || ReadReports(kChildShown, timeoutMs);
}

void AppChild::AskToClose() {
    const char request = kParentAsksClose;
    (void)!write(requestFd_, &request, 1);
}

// Signals only while the exit status is unknown, because a pid already reaped may belong to
// another process.
void AppChild::Signal(int signalNumber) {
    if (status_ < 0)
        kill(pid_, signalNumber);
}

bool AppChild::Running() {
    if (status_ >= 0)
        return false;
    int waitStatus = 0;
    if (waitpid(pid_, &waitStatus, WNOHANG) != pid_)
        return true;
    status_ = ExitStatusOf(waitStatus);
    return false;
}

int AppChild::WaitForExit(int timeoutMs) {
    // Checks every 50 ms. At the timeout the child is killed and reaped with a blocking waitpid:
    // its status is recorded but -1 is returned.
    for (int waited = 0; Running(); waited += kPollStepMs) {
        if (waited >= timeoutMs) {
            kill(pid_, SIGKILL);
            int waitStatus = 0;
            waitpid(pid_, &waitStatus, 0);
            status_ = ExitStatusOf(waitStatus);
            return -1;
        }
        usleep(kPollStepMs * 1000);
    }
    return status_;
}

// Drains pending bytes without waiting before answering.
bool AppChild::SawMainDialog() {
    ReadReports(kChildSawMainDialog, 0);
    return sawMainDialog_;
}

std::vector<std::string> AppChild::Messages() const {
    return CScriptedPrompter::ReadLines(files_.messages);
}

std::vector<std::string> AppChild::RowsWhenShown() const {
    return ReadRowsFile(files_.shownRows);
}

std::vector<std::string> AppChild::RowsWhenClosed() const {
    return ReadRowsFile(files_.closedRows);
}

std::vector<std::string> AppChild::AnalysisSeen() const {
    return CScriptedPrompter::ReadLines(files_.analysis);
}
