// The inner controller and managers without a device: the version check, the manager slots and what a
// manager refuses before its store is loaded.
#include <string>

#include <gtest/gtest.h>

#include "base/os_result.h"
#include "devctl/param/param_adapter.h"
#include "devctl/param/param_api.h"
#include "devctl/param/param_result.h"
#include "devctl/porting/async_service.h"
#include "devctl/porting/os_sync.h"

namespace {

// The controller here talks to no device. Each test gets its own async service and critical
// section to hand to it.
class Frame : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(0, AsyncService_Initial(&service_, 1));
        ASSERT_EQ(0, OSCriticalSection_Initial(&lock_));
    }
    // Releases in the reverse order of SetUp.
    void TearDown() override {
        OSCriticalSection_Release(&lock_);
        AsyncService_Release(&service_);
    }

    AsyncService* service_ = nullptr;
    OSCriticalSection* lock_ = nullptr;
};

TEST_F(Frame, AcceptsVersionTwoUpToMinorThree) {
    struct {
        uint16_t major, minor;
        int32_t result;
    } const cases[] = {{2, 3, 0},
                       {2, 0, 0},
                       {2, 4, OS_E_UNSUPPORTED_VERSION},
                       {1, 3, OS_E_UNSUPPORTED_VERSION},
                       {3, 3, OS_E_UNSUPPORTED_VERSION}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
        // The fields are major, minor, reserved and build, as the checks on own below show. The
        // last two match the library's own version.
        const ServerInterfaceVersion version{c.major, c.minor, 0, 5};
        ParamController* controller = nullptr;
        // The fourth argument is the same count that limits open managers in the next test.
        EXPECT_EQ(c.result, ParamController_Initial(&controller, service_, lock_, 4, &version));
        // On a refused version, the controller handle stays null.
        EXPECT_EQ(c.result == 0, controller != nullptr);
        if (controller != nullptr) {
            EXPECT_EQ(0, ParamController_Release(&controller));
            EXPECT_EQ(nullptr, controller);
        }
    }
    // VersionInfo reports 2.3 with reserved 0 and build 5, the top of the accepted range.
    ServerInterfaceVersion own{};
    ParamController_VersionInfo(&own);
    EXPECT_EQ(2, own.major);
    EXPECT_EQ(3, own.minor);
    EXPECT_EQ(0, own.reserved);
    EXPECT_EQ(5, own.build);
}

TEST_F(Frame, RefusesAManagerBeyondTheMaximumUntilOneCloses) {
    const ServerAdapterTable* table = ParamApi_GetAdapterTable();
    void* controller = nullptr;
    // The adapter-table entry takes no version, unlike ParamController_Initial. A count of 2
    // allows two open managers.
    ASSERT_EQ(0, table->InitialController(&controller, service_, lock_, 2));
    void* first = nullptr;
    void* second = nullptr;
    void* third = nullptr;
    ASSERT_EQ(0, table->OpenManager(controller, this, &first));
    ASSERT_EQ(0, table->OpenManager(controller, this, &second));
    // The third open is refused and leaves its output handle null.
    EXPECT_EQ(PARAM_E_NO_MANAGER_SLOT, table->OpenManager(controller, this, &third));
    EXPECT_EQ(nullptr, third);
    // Closing nulls the handle and frees its slot, so the next open succeeds.
    ASSERT_EQ(0, table->CloseManager(&first));
    EXPECT_EQ(nullptr, first);
    EXPECT_EQ(0, table->OpenManager(controller, this, &third));
    // Releasing the controller closes the managers still open.
    EXPECT_EQ(0, table->ReleaseController(&controller));
    EXPECT_EQ(nullptr, controller);
}

// Before Connect has filled the store, value calls, Load and commands are all refused with
// PARAM_E_NOT_LOADED. Even Load needs a store that was loaded earlier.
TEST_F(Frame, AManagerNeedsALoadedStoreAndBoundedUrls) {
    ParamController* controller = nullptr;
    ServerInterfaceVersion version{};
    ParamController_VersionInfo(&version);
    ASSERT_EQ(0, ParamController_Initial(&controller, service_, lock_, 1, &version));
    ParamManager* manager = nullptr;
    ASSERT_EQ(0, ParamManager_Open(controller, this, &manager));
    char value[16];
    uint32_t size = sizeof(value);
    EXPECT_EQ(PARAM_E_NOT_LOADED, ParamManager_GetValue(manager, "system_hostname", value, &size));
    EXPECT_EQ(PARAM_E_NOT_LOADED, ParamManager_SetValue(manager, "system_hostname", "a", 0));
    EXPECT_EQ(PARAM_E_NOT_LOADED, ParamManager_Load(manager));
    EXPECT_EQ(PARAM_E_NOT_LOADED, ParamManager_SendCommand(manager, "/cgi-bin/admin/setparam.cgi?a=1", 0));
    size = 0;
    // With the same unloaded manager, a zero size gives OS_E_BAD_ARGUMENT instead of
    // PARAM_E_NOT_LOADED, so the size is checked first.
    EXPECT_EQ(OS_E_BAD_ARGUMENT, ParamManager_GetValue(manager, "system_hostname", value, &size));
    const ServerInfo info{"10.0.0.1", "root", "", 80, 21, 1000, 0, 0};
    // The 11-character path prefix plus PARAM_URL_MAX letters is longer than PARAM_URL_MAX, and
    // the length check alone decides the result.
    const std::string tooLong = "/cgi-bin/x?" + std::string(PARAM_URL_MAX, 'a');
    size = sizeof(value);
    EXPECT_EQ(PARAM_E_URL_TOO_LONG,
              ParamController_OneShotRequest(controller, &info, tooLong.c_str(), 0, value, &size, 0));
    EXPECT_EQ(0, ParamManager_Close(&manager));
    // Close on the handle it nulled the first time is refused as OS_E_WRONG_HANDLE.
    EXPECT_EQ(OS_E_WRONG_HANDLE, ParamManager_Close(&manager));
    EXPECT_EQ(0, ParamController_Release(&controller));
}

} // namespace
