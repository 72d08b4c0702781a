// The operations of this version: each tells the user it is not available, and asks for a refresh as the
// finished operation will.
#include "app/unavailable_operations.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/scripted_prompter.h"

namespace {

// One row per operation: the caption its prompt must carry, how to start it, and the result it
// must give.
struct UnavailableCase {
    const char* caption;
    std::function<bool(IDeviceOperations&, const DeviceRecord&)> run;
    // The value `run` must return; every operation but Access Information asks for a refresh.
    bool refresh;
};

TEST(UnavailableOperations, EachSaysSoUnderItsOwnNameAndAsksForTheUsualRefresh) {
    const UnavailableCase cases[] = {
        {"Manual Setup",
         [](IDeviceOperations& o, const DeviceRecord& d) { return o.Setup(nullptr, d, false); }, true},
        {"Smart Setup", [](IDeviceOperations& o, const DeviceRecord& d) { return o.Setup(nullptr, d, true); },
         true},
        {"Access Information",
         [](IDeviceOperations& o, const DeviceRecord& d) { return o.ShowAccessInformation(nullptr, d); },
         false},
        {"Upgrade Firmware",
         [](IDeviceOperations& o, const DeviceRecord& d) { return o.Upgrade(nullptr, {d}); }, true},
        {"Restore to default Setting",
         [](IDeviceOperations& o, const DeviceRecord& d) { return o.RestoreDefaults(nullptr, d); }, true},
    };
    // A value-initialized record is enough, since only the prompt and the returned value are
    // checked.
    const DeviceRecord device = {};
    for (const UnavailableCase& testCase : cases) {
        SCOPED_TRACE(testCase.caption);
        // A fresh prompter and operations object for each case, so `Messages()` holds only this
        // operation's prompt.
        CScriptedPrompter prompter;
        CUnavailableOperations operations(prompter);
        EXPECT_EQ(testCase.run(operations, device), testCase.refresh);
        // ASSERT ends the whole test here, so `Messages()[0]` is never read from an empty list.
        ASSERT_EQ(prompter.Messages().size(), 1u);
        EXPECT_EQ(prompter.Messages()[0].caption, testCase.caption);
        EXPECT_EQ(prompter.Messages()[0].text, "This function is not available in this version.");
        EXPECT_EQ(prompter.Messages()[0].buttons, PromptButtons::kOk);
    }
}

} // namespace
