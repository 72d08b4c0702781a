#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "base/os_result.h"
#include "devctl/porting/os_mutex.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

// Each test gets its own runtime directory, so lock files neither collide with a running program nor pile
// up, and a number of its own.
class OSMutexTest : public ::testing::Test {
  protected:
    // A child process that takes the mutex, reports it through a pipe, then either lets go (Post) and exits
    // or keeps it until it is killed.
    pid_t StartHolder(bool postAndExit) {
        int ready[2];
        if (pipe(ready) != 0)
            return -1;
        pid_t child = fork();
        if (child == 0) {
            OSMutex* mutex = nullptr;
            bool owned = OSMutex_Initial(&mutex, kNumber) == OS_OK && OSMutex_Wait(mutex, 1000) == OS_OK;
            char report = owned ? 'y' : 'n';
            if (write(ready[1], &report, 1) != 1 || !owned)
                _exit(1);
            if (postAndExit) {
                OSMutex_Post(mutex);
                _exit(0);
            }
            pause();
            _exit(0);
        }
        char report = 0;
        bool owned = read(ready[0], &report, 1) == 1 && report == 'y';
        close(ready[0]);
        close(ready[1]);
        return owned ? child : -1;
    }

    static constexpr uint32_t kNumber = 4711;
    ScopedTempDir dir_{"setrova-mutex-test"};
    ScopedEnv runtimeDir_{"XDG_RUNTIME_DIR", dir_.path()};
};

TEST_F(OSMutexTest, AnotherProcessHoldingItMakesTheWaitRunOutUntilTheHolderDies) {
    pid_t holder = StartHolder(false);
    ASSERT_GT(holder, 0);
    OSMutex* mutex = nullptr;
    ASSERT_EQ(OS_OK, OSMutex_Initial(&mutex, kNumber));
    EXPECT_EQ(OS_FAIL, OSMutex_Wait(mutex, 100));
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(OS_OK, OSMutex_Wait(mutex, 2000)) << "the dead holder's lock was not released";
    EXPECT_EQ(OS_OK, OSMutex_Post(mutex));
    EXPECT_EQ(OS_OK, OSMutex_Release(&mutex));
    EXPECT_EQ(nullptr, mutex);
}

TEST_F(OSMutexTest, PostHandsItToTheNextProcess) {
    pid_t holder = StartHolder(true);
    ASSERT_GT(holder, 0);
    int status = 0;
    waitpid(holder, &status, 0);
    ASSERT_EQ(0, WEXITSTATUS(status));
    OSMutex* mutex = nullptr;
    ASSERT_EQ(OS_OK, OSMutex_Initial(&mutex, kNumber));
    EXPECT_EQ(OS_OK, OSMutex_Wait(mutex, 0));
    OSMutex_Release(&mutex);
}

TEST_F(OSMutexTest, TwoHandlesInOneProcessExcludeEachOther) {
    OSMutex* first = nullptr;
    OSMutex* second = nullptr;
    ASSERT_EQ(OS_OK, OSMutex_Initial(&first, kNumber));
    ASSERT_EQ(OS_OK, OSMutex_Initial(&second, kNumber));
    ASSERT_EQ(OS_OK, OSMutex_Wait(first, 0));
    EXPECT_EQ(OS_FAIL, OSMutex_Wait(second, 30));
    ASSERT_EQ(OS_OK, OSMutex_Post(first));
    EXPECT_EQ(OS_OK, OSMutex_Wait(second, 0));
    // Releasing a handle that still owns the mutex lets go of it too.
    OSMutex_Release(&second);
    EXPECT_EQ(OS_OK, OSMutex_Wait(first, 0));
    OSMutex_Release(&first);
}

} // namespace
