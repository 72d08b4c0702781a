#include "tests/support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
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

// Writes what of `input` the child's standard input takes now; true while some is left to write.
// MSG_NOSIGNAL: a child that ends without reading must not end the test with SIGPIPE.
bool Feed(int inFd, const std::string& input, size_t* written) {
    const ssize_t n =
        send(inFd, input.data() + *written, input.size() - *written, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0)
        *written += static_cast<size_t>(n);
    return (n > 0 || errno == EINTR || errno == EAGAIN) && *written < input.size();
}

// Reads both pipes as the child writes them, and feeds `input` to its standard input (inFd, -1 when none) as
// it reads, so a child that fills one pipe while the other is being read never blocks; returns when both
// outputs are closed. At the deadline the child is killed.
void Drain(int outFd, int errFd, int inFd, const std::string& input, pid_t child, Clock::time_point deadline,
           ProgramRun* run) {
    pollfd fds[3] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}, {inFd, POLLOUT, 0}};
    std::string* texts[2] = {&run->out, &run->err};
    size_t written = 0;
    int openPipes = 2;
    while (openPipes > 0) {
        const int ready = poll(fds, 3, MillisecondsLeft(deadline));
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
        if (fds[2].fd >= 0 && fds[2].revents != 0 && !Feed(fds[2].fd, input, &written)) {
            close(fds[2].fd); // end of file for the child
            fds[2].fd = -1;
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

ProgramRun RunProgram(const std::vector<std::string>& argv, std::chrono::milliseconds timeLimit,
                      const std::optional<std::string>& input) {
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
    // Standard input: /dev/null, or one end of a socket pair whose other end this process feeds (a socket
    // rather than a pipe so that writing to a child gone away never raises SIGPIPE here).
    int in[2] = {-1, -1};
    if (!input)
        in[0] = open("/dev/null", O_RDONLY | O_CLOEXEC);
    else if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0)
        in[0] = in[1] = -1;

    const pid_t child = fork();
    if (child == 0) {
        if (in[0] < 0 || dup2(in[0], STDIN_FILENO) < 0 || dup2(out[1], STDOUT_FILENO) < 0 ||
            dup2(err[1], STDERR_FILENO) < 0)
            _exit(127);
        execvp(args[0], args.data());
        _exit(127);
    }
    if (in[0] >= 0)
        close(in[0]);
    close(out[1]);
    close(err[1]);
    if (child < 0) {
        close(out[0]);
        close(err[0]);
        if (in[1] >= 0)
            close(in[1]);
        return run;
    }
    if (in[1] >= 0 && input->empty()) {
        close(in[1]);
        in[1] = -1;
    }
    Drain(out[0], err[0], in[1], input.value_or(std::string()), child, Clock::now() + timeLimit, &run);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

pid_t StartWithOutputTo(const std::vector<std::string>& argv, const std::string& outputPath) {
    const pid_t child = fork();
    if (child == 0) {
        const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        std::vector<char*> arguments;
        for (const std::string& argument : argv)
            arguments.push_back(const_cast<char*>(argument.c_str()));
        arguments.push_back(nullptr);
        execv(arguments[0], arguments.data());
        _exit(127);
    }
    return child;
}
