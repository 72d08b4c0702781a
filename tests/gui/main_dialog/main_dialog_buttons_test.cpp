// Which action buttons the selection allows.
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/xrc/xmlres.h>

#include "tests/gui/main_dialog/main_dialog_fixture.h"

namespace {

// The buttons that one selected row enables when smart setup does not apply; the cases below add
// the smart setup bit on top of these.
constexpr uint32_t kOneDeviceButtons =
    kButtonSetup | kButtonSearch | kButtonAccessInfo | kButtonUpgrade | kButtonRestore;
// The capability bit carried by the first fed device; MakeDevice's default capability of 0 leaves
// it clear.
constexpr uint32_t kSmartSetupFeature = 0x1;

struct EnablingCase {
    const char* what;
    uint32_t networkType;
    std::vector<long> selectedRows;
    uint32_t expected;
};

// In these cases smart setup appears only for one selected row whose capability has bit 0x1, and
// only under network types 4 and 1; type 0 leaves it off. Two or more rows cut the buttons down to
// Search and Upgrade.
TEST_F(MainDialogTest, ButtonsFollowTheSelection) {
    // Row 0 can be set up by the smart setup, row 1 has another feature bit only, row 2 has none.
    Feed({MakeDevice(1, "10.0.0.1", "KX-100", "Cam-1", kSmartSetupFeature),
          MakeDevice(2, "10.0.0.2", "KX-100", "Cam-2", 0x2), MakeDevice(3, "10.0.0.3")},
         3);
    EXPECT_EQ(EnabledButtons(), kButtonSearch) << "at start";

    const EnablingCase cases[] = {
        {"nothing selected", 4, {}, kButtonSearch},
        {"one device, smart feature, not connected", 0, {0}, kOneDeviceButtons},
        {"one device, smart feature, connected", 4, {0}, kOneDeviceButtons | kButtonSmartSetup},
        {"one device, smart feature, PPPoE", 1, {0}, kOneDeviceButtons | kButtonSmartSetup},
        {"one device, another feature bit, connected", 4, {1}, kOneDeviceButtons},
        {"one device, no feature, connected", 5, {2}, kOneDeviceButtons},
        {"two devices", 4, {0, 1}, kButtonSearch | kButtonUpgrade},
        {"three devices", 4, {0, 1, 2}, kButtonSearch | kButtonUpgrade},
    };
    for (const EnablingCase& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        // The network type is set first, and the selection is then cleared and rebuilt, so the
        // buttons are worked out again under that type. The three cases on row 0 differ only in
        // this type.
        App().SetNetworkType(testCase.networkType);
        Select({});
        Select(testCase.selectedRows);
        EXPECT_EQ(EnabledButtons(), testCase.expected);
    }
}

TEST_F(MainDialogTest, DeselectingDownToOneRowEnablesTheOneDeviceButtonsAgain) {
    Feed({MakeDevice(1, "10.0.0.1"), MakeDevice(2, "10.0.0.2"), MakeDevice(3, "10.0.0.3")}, 3);
    Select({0, 1, 2});
    ASSERT_EQ(EnabledButtons(), kButtonSearch | kButtonUpgrade);

    SetSelected(2, false);
    EXPECT_EQ(EnabledButtons(), kButtonSearch | kButtonUpgrade) << "two rows still selected";
    // Row 1 was made with capability 0, so when it remains alone the smart setup bit stays off.
    SetSelected(0, false);
    EXPECT_EQ(EnabledButtons(), kOneDeviceButtons) << "row 1 alone";
    SetSelected(1, false);
    EXPECT_EQ(EnabledButtons(), kButtonSearch) << "nothing selected";
}

// Search refreshes the list; with its rows gone nothing stays selected, and only Search is left
// enabled.
TEST_F(MainDialogTest, ARefreshLeavesOnlySearchEnabled) {
    Feed({MakeDevice(1, "10.0.0.1")}, 1);
    Select({0});
    ASSERT_EQ(EnabledButtons(), kOneDeviceButtons);
    App().DeviceTable().SetShowEveryDevice(true); // no wait window needed here
    Click("m_btnSearch");
    EXPECT_EQ(EnabledButtons(), kButtonSearch);
}

TEST_F(MainDialogTest, NetworkTypeChoiceSetsTheApplicationsNetworkType) {
    wxChoice* choice = XRCCTRL(*dialog_, "m_choiceNetworkType", wxChoice);
    ASSERT_NE(choice, nullptr);
    // SetSelection alone sends no event in wxWidgets, so the choice event is built and processed
    // here with the same index.
    choice->SetSelection(3);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(3);
    choice->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(App().NetworkType(), 3u);
}

TEST_F(MainDialogTest, MoreOptionsButtonTogglesTheAdvancedPanel) {
    wxWindow* panel = XRCCTRL(*dialog_, "m_panelAdvanceOption", wxWindow);
    // Hiding the panel first gives a known starting state, because each click flips its
    // visibility.
    dialog_->ShowAdvancedOptions(false);
    ASSERT_FALSE(panel->IsShown());
    Click("m_btnMoreOptions");
    EXPECT_TRUE(panel->IsShown());
    Click("m_btnMoreOptions");
    EXPECT_FALSE(panel->IsShown());
}

} // namespace
