#include "tests/support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

using Clock = std::chrono::steady_clock;

// What is still read after the child was killed: whatever it wrote before, unless something it started
// holds the pipes open.
constexpr std::chrono::milliseconds kAfterKill(1000);

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Reads both pipes as the child writes them, so a child that fills one pipe while the other is being read
// never blocks; returns when both are closed. At the deadline the child is killed.
void Drain(int outFd, int errFd, pid_t child, Clock::time_point deadline, ProgramRun* run) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* texts[2] = {&run->out, &run->err};
    int openPipes = 2;
    while (openPipes > 0) {
        const int ready = poll(fds, 2, MillisecondsLeft(deadline));
        if (ready == 0) {
            if (run->timedOut)
                break;
            kill(child, SIGKILL);
            run->timedOut = true;
            deadline = Clock::now() + kAfterKill;
            continue;
        }
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --openPipes;
            }
        }
    }
    for (const pollfd& p : fds)
        if (p.fd >= 0)
            close(p.fd);
}

} // namespace

ProgramRun RunProgram(const std::vector<std::string>& argv, std::chrono::milliseconds timeLimit) {
    ProgramRun run;
    if (argv.empty())
        return run;
    // Everything the child needs is made before fork: between fork and exec a child of a threaded program
    // may only make async-signal-safe calls.
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return run;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return run;
    }
    const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);

    const pid_t child = fork();
    if (child == 0) {
        if (null < 0 || dup2(null, STDIN_FILENO) < 0 || dup2(out[1], STDOUT_FILENO) < 0 ||
            dup2(err[1], STDERR_FILENO) < 0)
            _exit(127);
        execvp(args[0], args.data());
        _exit(127);
    }
    if (null >= 0)
        close(null);
    close(out[1]);
    close(err[1]);
    if (child < 0) {
        close(out[0]);
        close(err[0]);
        return run;
    }
    Drain(out[0], err[0], child, Clock::now() + timeLimit, &run);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}
