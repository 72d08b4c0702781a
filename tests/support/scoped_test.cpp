// ScopedTempDir and ScopedEnv leave nothing behind: the folder goes with what is in it, and the variable
// gets its earlier value, or its absence, back.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The inner block makes the folder's removal happen at the closing brace, so the check after it
// sees the destructor's work.
TEST(ScopedTempDir, IsAFreshPrivateFolderRemovedWithItsContents) {
    std::string path;
    {
        ScopedTempDir dir("setrova-support-test");
        path = dir.path();
        ASSERT_TRUE(fs::is_directory(path));
        // Only the permission bits are compared; mkdtemp makes the folder with read, write and
        // search for the owner and nothing for anyone else.
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_all);
        // A second folder with the same prefix is made and removed within this line and must get a
        // different name.
        EXPECT_NE(ScopedTempDir("setrova-support-test").path(), path);
        // Nested contents make the removal check cover remove_all going down more than one level.
        fs::create_directories(path + "/a/b");
        std::ofstream(path + "/a/b/file") << "x";
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST(ScopedTempDir, ThrowsWhenTheFolderCannotBeMade) {
    // mkdtemp fails because the parent does not exist, so the constructor throws and no object is
    // made.
    EXPECT_THROW(ScopedTempDir("x", "/nonexistent/parent"), std::system_error);
}

TEST(ScopedEnv, PutsBackTheEarlierValueOrItsAbsence) {
    // Starting from an unset variable gives the outer ScopedEnv an absence to put back.
    unsetenv("SETROVA_SUPPORT_TEST");
    {
        ScopedEnv set("SETROVA_SUPPORT_TEST", std::string("one"));
        EXPECT_STREQ(getenv("SETROVA_SUPPORT_TEST"), "one");
        {
            ScopedEnv unset("SETROVA_SUPPORT_TEST", std::nullopt);
            EXPECT_EQ(getenv("SETROVA_SUPPORT_TEST"), nullptr);
        }
        EXPECT_STREQ(getenv("SETROVA_SUPPORT_TEST"), "one");
    }
    EXPECT_EQ(getenv("SETROVA_SUPPORT_TEST"), nullptr);
}

} // namespace
