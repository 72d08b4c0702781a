/*
 * Tests platform::RuntimeDirectory and platform::StateDirectory with XDG_RUNTIME_DIR,
 * XDG_STATE_HOME and HOME pointed into a scratch directory. Both must return the path of a
 * "setrova" folder they create with mode 0700. RuntimeDirectory must return an empty string when a
 * symbolic link stands in that folder's place.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/runtime_paths.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

class RuntimePaths : public ::testing::Test {
  protected:
    // lstat, not stat, so a symbolic link to a directory does not pass, and the permission bits
    // must be exactly 0700.
    static bool IsPrivateDirectory(const std::string& path) {
        struct stat info {};
        return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & 0777) == 0700;
    }

    ScopedTempDir dir_{"setrova-paths"};
    const std::string base_ = dir_.path();
};

TEST_F(RuntimePaths, RuntimeDirectoryIsCreatedPrivateUnderXdgRuntimeDir) {
    setenv("XDG_RUNTIME_DIR", base_.c_str(), 1);
    EXPECT_EQ(base_ + "/setrova", platform::RuntimeDirectory());
    EXPECT_TRUE(IsPrivateDirectory(base_ + "/setrova"));
    EXPECT_EQ(base_ + "/setrova", platform::RuntimeDirectory()) << "a second call finds it";
}

TEST_F(RuntimePaths, ALinkInPlaceOfTheDirectoryIsRefused) {
    ASSERT_EQ(0, mkdir((base_ + "/elsewhere").c_str(), 0700));
    ASSERT_EQ(0, symlink((base_ + "/elsewhere").c_str(), (base_ + "/setrova").c_str()));
    setenv("XDG_RUNTIME_DIR", base_.c_str(), 1);
    EXPECT_EQ("", platform::RuntimeDirectory());
}

TEST_F(RuntimePaths, StateDirectoryFallsBackToHomeAndCreatesEveryLevel) {
    // With XDG_STATE_HOME unset, the path falls back to HOME/.local/state, and the missing .local
    // and state levels must be created too.
    unsetenv("XDG_STATE_HOME");
    setenv("HOME", base_.c_str(), 1);
    EXPECT_EQ(base_ + "/.local/state/setrova", platform::StateDirectory());
    EXPECT_TRUE(IsPrivateDirectory(base_ + "/.local/state/setrova"));
    setenv("XDG_STATE_HOME", (base_ + "/state").c_str(), 1);
    EXPECT_EQ(base_ + "/state/setrova", platform::StateDirectory());
}

} // namespace
