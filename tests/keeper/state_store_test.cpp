// The state store and the firewall stand-in, in a state directory made for each test.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/os_result.h"
#include "platform/firewall.h"
#include "platform/state_store.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

// Each test gets a fresh temporary directory with XDG_STATE_HOME pointed at it, so store
// "Folder/Name" shows up as the file base_/setrova/Folder/Name.
class StateStore : public testing::Test {
  protected:
    // Lists one store folder and skips names beginning with '.', which drops "." and "..". A
    // missing folder gives an empty list.
    std::vector<std::string> Files(const std::string& folder) const {
        std::vector<std::string> names;
        if (DIR* dir = opendir((base_ + "/setrova/" + folder).c_str())) {
            while (dirent* entry = readdir(dir)) {
                if (entry->d_name[0] != '.')
                    names.push_back(entry->d_name);
            }
            closedir(dir);
        }
        return names;
    }
    std::string Read(const char* store, const char* name) const {
        char value[64];
        return Platform_StateRead(store, name, value, sizeof value) == 0 ? value : "<none>";
    }
    ScopedTempDir dir_{"setrova-state-test"};
    const std::string base_ = dir_.path();
    ScopedEnv stateHome_{"XDG_STATE_HOME", base_};
};

TEST_F(StateStore, RecordsRoundTripAndLeaveOnlyThePrivateStoreFile) {
    EXPECT_EQ(Read("Camera/Pellaret", "3"), "<none>");
    EXPECT_EQ(Platform_StateWrite("Camera/Pellaret", "3", "169.254.7.9"), 0);
    EXPECT_EQ(Platform_StateWrite("Camera/Pellaret", "12", "169.254.1.1"), 0);
    EXPECT_EQ(Platform_StateWrite("Camera/Pellaret", "3", "169.254.8.8"), 0);
    // Bytes that would break a line or the name = value split come back unchanged.
    EXPECT_EQ(Platform_StateWrite("Camera/Pellaret", "a=b\nc", "x%41=\r\ny"), 0);
    EXPECT_EQ(Read("Camera/Pellaret", "3"), "169.254.8.8");
    EXPECT_EQ(Read("Camera/Pellaret", "12"), "169.254.1.1");
    EXPECT_EQ(Read("Camera/Pellaret", "a=b\nc"), "x%41=\r\ny");
    EXPECT_EQ(Platform_StateDelete("Camera/Pellaret", "3"), 0);
    // A second delete of the same name reports PLATFORM_E_NOT_FOUND rather than success.
    EXPECT_EQ(Platform_StateDelete("Camera/Pellaret", "3"), PLATFORM_E_NOT_FOUND);
    EXPECT_EQ(Read("Camera/Pellaret", "3"), "<none>");
    EXPECT_EQ(Read("Camera/Pellaret", "12"), "169.254.1.1");

    // All records of the store live in the one file, readable and writable by its owner only.
    EXPECT_EQ(Files("Camera"), std::vector<std::string>{"Pellaret"});
    struct stat info {};
    ASSERT_EQ(stat((base_ + "/setrova/Camera/Pellaret").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(StateStore, RefusesBadNamesSmallBuffersAndAnUnusableDirectory) {
    // The refused store names are: empty, a parent reference, more than two parts, absolute, a
    // leading dot, and a space.
    for (const char* store : {"", "../escape", "a/b/c", "/abs", ".hidden", "a/..", "sp ace"})
        EXPECT_EQ(Platform_StateWrite(store, "n", "v"), OS_E_BAD_ARGUMENT) << store;
    EXPECT_EQ(Platform_StateWrite("Camera/Pellaret", "n", "a longer value"), 0);
    char small[4];
    // The value needs more than four bytes, so the read fails instead of cutting it short.
    EXPECT_EQ(Platform_StateRead("Camera/Pellaret", "n", small, sizeof small), OS_E_BAD_ARGUMENT);

    // A state directory that is a file cannot hold the store.
    std::ofstream(base_ + "/blocked") << "x";
    // This overrides the variable that stateHome_ set, for the rest of this test only.
    setenv("XDG_STATE_HOME", (base_ + "/blocked").c_str(), 1);
    EXPECT_EQ(Platform_StateWrite("Camera/Pellaret", "n", "v"), PLATFORM_E_STATE_STORE);
}

TEST_F(StateStore, FirewallRegistrationIsRecordedOnceAndRemovedExactly) {
    const char* program = "/opt/setrova/bin/setrova";
    const char* other = "/usr/bin/other";
    EXPECT_EQ(Platform_FirewallRegister(program, "Pellaret"), FW_NOERROR);
    // Registering the same program twice is not an error.
    EXPECT_EQ(Platform_FirewallRegister(program, "Pellaret"), FW_NOERROR);
    EXPECT_EQ(Platform_FirewallRegister(other, "Other"), FW_NOERROR);
    EXPECT_TRUE(Platform_FirewallIsRegistered(program));
    EXPECT_EQ(Read(PLATFORM_FIREWALL_STORE, program), "Pellaret");

    EXPECT_EQ(Platform_FirewallUnregister(program), FW_NOERROR);
    EXPECT_FALSE(Platform_FirewallIsRegistered(program));
    EXPECT_TRUE(Platform_FirewallIsRegistered(other));
    // Unregistering a program that is not registered still gives FW_NOERROR, unlike a second
    // Platform_StateDelete.
    EXPECT_EQ(Platform_FirewallUnregister(program), FW_NOERROR);

    EXPECT_EQ(Platform_FirewallRegister(nullptr, "x"), FW_ERR_INVALID_ARG);
    EXPECT_EQ(Platform_FirewallRegister(program, ""), FW_ERR_INVALID_ARG);
    EXPECT_EQ(Platform_FirewallUnregister(""), FW_ERR_INVALID_ARG);
    // A state home that is a file makes reading the firewall list fail.
    setenv("XDG_STATE_HOME", "/proc/version", 1);
    EXPECT_EQ(Platform_FirewallRegister(program, "Pellaret"), FW_ERR_READ_LIST);
}

} // namespace
