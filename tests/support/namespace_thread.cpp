/*
 * Runs work inside a named network namespace on a thread that is joined before returning.
 */
#include "tests/support/namespace_thread.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

bool RunInNetworkNamespace(const std::string& ns, const std::function<void()>& work, std::string* error) {
    const std::string path = "/run/netns/" + ns;
    bool entered = false;
    // Capturing by reference is fine here because the join below finishes before the locals go
    // away.
    std::thread thread([&] {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // setns changes the namespace of this thread alone; the thread ends with the work.
        if (fd < 0 || setns(fd, CLONE_NEWNET) != 0) {
            *error = "cannot enter " + path + ": " + std::strerror(errno);
            if (fd >= 0)
                close(fd);
            return;
        }
        close(fd);
        // This flag is set only after setns succeeds, so a false result means work never ran.
        entered = true;
        work();
    });
    thread.join();
    return entered;
}
