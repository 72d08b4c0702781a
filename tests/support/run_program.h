// Running a program to completion from a test: an argument vector handed to exec as it is (no shell, so a
// blank or a ';' in an argument stays part of it), standard input from a given text or else from /dev/null,
// standard output and standard error collected apart, a time limit after which the program is killed. The
// caller owns the returned texts; nothing of the child outlives the call. A program that runs beside the test
// is started with StartWithOutputTo.
#ifndef SETROVA_TESTS_SUPPORT_RUN_PROGRAM_H
#define SETROVA_TESTS_SUPPORT_RUN_PROGRAM_H

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct ProgramRun {
    int status = -1; // exit status; 128 + the signal that ended it; 127 when exec failed; -1 when no child
    std::string out; // everything written to standard output
    std::string err; // everything written to standard error
    bool timedOut = false; // the program was still running at the time limit and was killed (SIGKILL)
};

// argv[0] is a path or a name found on PATH; the child inherits this process's environment. Returns once the
// program has ended and both outputs are closed, or once the program was killed at `timeLimit`. With `input`
// the program reads that text on its standard input, then end of file; what it leaves unread is dropped.
ProgramRun RunProgram(const std::vector<std::string>& argv,
                      std::chrono::milliseconds timeLimit = std::chrono::seconds(120),
                      const std::optional<std::string>& input = std::nullopt);

// Starts `argv` (argv[0] a path) with standard output and standard error going to `outputPath`; its pid,
// for the caller to reap.
pid_t StartWithOutputTo(const std::vector<std::string>& argv, const std::string& outputPath);

#endif
