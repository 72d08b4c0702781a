// The refresh: a new search, the replies already queued merged before the table is cleared, the search
// wait, and the keys that refresh and show every device.
#include <wx/listctrl.h>
#include <wx/xrc/xmlres.h>

#include <cstdio>

#include "tests/gui/main_dialog/main_dialog_fixture.h"
#include "tests/gui/support/gui_pump.h"

namespace {

const char* const kSearchWaitTitle = "Search Devices";
// The wait sleeps five seconds on its thread; this only bounds the test.
constexpr int kSearchWaitBoundMs = 15000;

TEST_F(MainDialogTest, RefreshPressedTwiceLeavesOneSearchAndAnEmptyTable) {
    Feed({MakeDevice(1, "10.0.0.1"), MakeDevice(2, "10.0.0.2")}, 2);

    Click("m_btnSearch");
    Click("m_btnSearch");

    EXPECT_NE(App().SearchController()->IsSearching(), 0u);
    EXPECT_EQ(App().DeviceTable().Count(), 0u);
    EXPECT_EQ(List()->GetItemCount(), 0);
    EXPECT_EQ(List()->GetColumnCount(), 3);
    EXPECT_NE(ShownWindowTitled(kSearchWaitTitle), nullptr);
}

TEST_F(MainDialogTest, RepliesQueuedBeforeARefreshDoNotSurviveIt) {
    Feed({MakeDevice(1, "10.0.0.1")}, 1);
    // Replies the old search has queued but the GUI thread has not merged yet.
    for (uint8_t i = 2; i <= 6; ++i)
        App().PostDeviceFound(std::make_unique<DeviceRecord>(MakeDevice(i, "10.0.0." + std::to_string(i))));

    Click("m_btnSearch");

    EXPECT_EQ(App().DeviceTable().Count(), 0u);
    EXPECT_EQ(List()->GetItemCount(), 0);
    PumpEventsFor(300);
    EXPECT_EQ(App().DeviceTable().Count(), 0u) << "a queued reply was merged after the clear";
    EXPECT_EQ(List()->GetItemCount(), 0) << "a queued row was added after the clear";

    // A reply of the new search is listed again.
    Feed({MakeDevice(7, "10.0.0.7")}, 1);
}

TEST_F(MainDialogTest, SearchWaitShowsItsProgressUntilTheWaitEnds) {
    Click("m_btnSearch");
    wxWindow* progress = ShownWindowTitled(kSearchWaitTitle);
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(dialog_->IsEnabled()) << "the wait disables the other windows";

    // Devices that answer during the wait are listed at once.
    Feed({MakeDevice(1, "10.0.0.1")}, 1);

    EXPECT_TRUE(
        PumpEventsUntil([] { return ShownWindowTitled(kSearchWaitTitle) == nullptr; }, kSearchWaitBoundMs));
    EXPECT_TRUE(dialog_->IsEnabled());
    EXPECT_NE(App().SearchController()->IsSearching(), 0u) << "the search goes on after the wait";
}

TEST_F(MainDialogTest, ARefreshDuringAWaitKeepsItsOwnWaitWhenTheEarlierWaitEnds) {
    Click("m_btnSearch");
    PumpEventsFor(2500);
    Click("m_btnSearch");
    // The first wait ends about five seconds after the first press; the second runs until about 7.5 s.
    PumpEventsFor(3000);
    EXPECT_NE(ShownWindowTitled(kSearchWaitTitle), nullptr) << "the earlier wait closed the later one's window";
    EXPECT_TRUE(
        PumpEventsUntil([] { return ShownWindowTitled(kSearchWaitTitle) == nullptr; }, kSearchWaitBoundMs));
}

TEST_F(MainDialogTest, ShiftF12TogglesShowingEveryDeviceAndThenRefreshNeedsNoWait) {
    EXPECT_TRUE(PressKey(WXK_F12, wxMOD_SHIFT, List()));
    EXPECT_TRUE(App().ShowEveryDevice());

    Click("m_btnSearch");
    EXPECT_EQ(ShownWindowTitled(kSearchWaitTitle), nullptr);
    // A device without the brand tag is listed now.
    DeviceRecord foreign = MakeDevice(1, "10.0.0.1");
    std::snprintf(foreign.deviceName, sizeof foreign.deviceName, "%s", "OtherMaker-1");
    Feed({foreign}, 1);

    EXPECT_TRUE(PressKey(WXK_F12, wxMOD_SHIFT, dialog_));
    EXPECT_FALSE(App().ShowEveryDevice());
}

TEST_F(MainDialogTest, F5Refreshes) {
    App().DeviceTable().SetShowEveryDevice(true);
    Feed({MakeDevice(1, "10.0.0.1")}, 1);
    App().SearchController()->StopSearch();

    EXPECT_TRUE(PressKey(WXK_F5, wxMOD_NONE, List()));
    EXPECT_EQ(List()->GetItemCount(), 0);
    EXPECT_NE(App().SearchController()->IsSearching(), 0u);
}

TEST_F(MainDialogTest, KeysFromElsewhereAndOtherKeysAreLetThrough) {
    Feed({MakeDevice(1, "10.0.0.1")}, 1);
    wxWindow* choice = XRCCTRL(*dialog_, "m_choiceNetworkType", wxWindow);

    EXPECT_FALSE(PressKey(WXK_F5, wxMOD_NONE, choice)) << "not from the dialog, its buttons or the list";
    EXPECT_FALSE(PressKey(WXK_F12, wxMOD_SHIFT, choice));
    EXPECT_EQ(List()->GetItemCount(), 1);
    EXPECT_FALSE(App().ShowEveryDevice());

    for (int key : {int(WXK_DOWN), int(WXK_UP), int(WXK_RETURN), int(WXK_F12), int('A')}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(PressKey(key, wxMOD_NONE, List()));
    }
    EXPECT_FALSE(PressKey(WXK_F5, wxMOD_CONTROL, List()));
    EXPECT_EQ(List()->GetItemCount(), 1);
    EXPECT_FALSE(App().ShowEveryDevice());
}

} // namespace
