// The operations started from the main dialog: what reaches the device operations, the questions and
// refusals on the way, and the device's web page.
#include <stdlib.h>
#include <unistd.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/timer.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/gui/main_dialog/main_dialog_fixture.h"
#include "tests/gui/support/gui_pump.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Caption and text are joined by "|", the form Prompter().Lines() gives, as the upgrade refusals
// below also show.
const char* const kRestoreQuestion =
    "Restore to default Setting|Your device will be restored to default settings "
    "and the settings you made will be lost. Click on the \"Yes\" button to proceed.";

std::vector<DeviceRecord> DevicesOfModel(int count, const std::string& model) {
    std::vector<DeviceRecord> devices;
    for (int i = 1; i <= count; ++i)
        devices.push_back(MakeDevice(static_cast<uint8_t>(i), "10.0.0." + std::to_string(i), model));
    return devices;
}

// Row indices 0 to count-1, for selecting every row.
std::vector<long> FirstRows(int count) {
    std::vector<long> rows;
    for (long row = 0; row < count; ++row)
        rows.push_back(row);
    return rows;
}

struct OperationCase {
    const char* button;
    const char* operation;
};

// The buttons that hand a single device straight to the operations. Restore is left out because it
// asks a question first.
const OperationCase kOneDeviceOperations[] = {
    {"m_btnSetup", "setup"},
    {"m_btnSmartSetup", "smart setup"},
    {"m_btnAccessInfo", "access information"},
    {"m_btnUpgrade", "upgrade"},
};

TEST_F(MainDialogTest, OperationsGetTheSelectedDeviceAfterTheSearchStopped) {
    Feed({MakeDevice(1, "10.0.0.1"), MakeDevice(2, "10.0.0.2")}, 2);
    for (const OperationCase& testCase : kOneDeviceOperations) {
        SCOPED_TRACE(testCase.operation);
        Operations().calls.clear();
        // The search is created again each round before the click; the expectation on
        // searchRunning below requires the dialog to stop it before handing the device over.
        App().SearchController()->CreateSearch(&App());
        Select({1});
        Click(testCase.button);
        ASSERT_EQ(Operations().calls.size(), 1u);
        EXPECT_EQ(Operations().calls[0].operation, testCase.operation);
        // Without a sort, row 1 is the second device fed, 10.0.0.2.
        EXPECT_THAT(Operations().calls[0].ipTexts, ElementsAre("10.0.0.2"));
        EXPECT_FALSE(Operations().calls[0].searchRunning);
        EXPECT_EQ(List()->GetItemCount(), 2) << "the operation asked for no refresh";
    }
    EXPECT_THAT(Prompter().Lines(), IsEmpty());
}

// With askForRefresh set, each operation returns true and the dialog refreshes: the list and the
// device table empty and a new search runs. Each round therefore feeds its device again.
TEST_F(MainDialogTest, AnOperationThatAsksForItRefreshesTheList) {
    App().DeviceTable().SetShowEveryDevice(true); // the refresh then needs no wait window
    Operations().askForRefresh = true;
    for (const OperationCase& testCase : kOneDeviceOperations) {
        SCOPED_TRACE(testCase.operation);
        Feed({MakeDevice(1, "10.0.0.1")}, 1);
        Select({0});
        Click(testCase.button);
        EXPECT_EQ(List()->GetItemCount(), 0);
        EXPECT_EQ(App().DeviceTable().Count(), 0u);
        EXPECT_NE(App().SearchController()->IsSearching(), 0u) << "the refresh started a new search";
    }
}

TEST_F(MainDialogTest, SixteenDevicesOfOneModelReachTheUpgradeInListOrder) {
    Feed(DevicesOfModel(16, "KX-100"), 16);
    ClickColumn(kColumnIpAddress); // descending: 10.0.0.16 first
    Select(FirstRows(16));
    Click("m_btnUpgrade");

    ASSERT_EQ(Operations().calls.size(), 1u);
    EXPECT_EQ(Operations().calls[0].operation, "upgrade");
    ASSERT_EQ(Operations().calls[0].ipTexts.size(), 16u);
    EXPECT_EQ(Operations().calls[0].ipTexts.front(), "10.0.0.16");
    EXPECT_EQ(Operations().calls[0].ipTexts.back(), "10.0.0.1");
    EXPECT_THAT(Prompter().Lines(), IsEmpty());
}

// Sixteen is the most accepted; with 17 selected no call is made, and a single information message
// with an OK button is shown instead.
TEST_F(MainDialogTest, UpgradeRefusesSeventeenDevices) {
    Feed(DevicesOfModel(17, "KX-100"), 17);
    Select(FirstRows(17));
    Click("m_btnUpgrade");

    EXPECT_THAT(Operations().calls, IsEmpty());
    EXPECT_THAT(Prompter().Lines(),
                ElementsAre("Upgrade Firmware|At most 16 devices can be upgraded simutaneously."));
    ASSERT_EQ(Prompter().Messages().size(), 1u);
    EXPECT_EQ(Prompter().Messages()[0].icon, PromptIcon::kInformation);
    EXPECT_EQ(Prompter().Messages()[0].buttons, PromptButtons::kOk);
}

TEST_F(MainDialogTest, UpgradeRefusesMixedModels) {
    std::vector<DeviceRecord> devices = DevicesOfModel(3, "KX-100");
    // The model is empty, so the row shows the name up to its first "-". Selecting rows 0, 1 and 3
    // thus mixes "KX-100" with a different model text.
    devices.push_back(MakeDevice(4, "10.0.0.4", "", "KX-100")); // shows as the brand tag + "KX", not "KX-100"
    Feed(devices, 4);
    Select({0, 1, 3});
    Click("m_btnUpgrade");

    EXPECT_THAT(Operations().calls, IsEmpty());
    EXPECT_THAT(Prompter().Lines(),
                ElementsAre("Upgrade Firmware|To upgrade firmware for multiple devices, please "
                            "select the devices with the same model name."));
    ASSERT_EQ(Prompter().Messages().size(), 1u);
    EXPECT_EQ(Prompter().Messages()[0].icon, PromptIcon::kInformation);
}

// The answer No leaves everything as it was after the question: no call, no refresh, and the
// search the dialog stopped before asking stays stopped.
TEST_F(MainDialogTest, RestoreAnsweredNoDoesNothing) {
    Feed({MakeDevice(1, "10.0.0.1")}, 1);
    Select({0});
    Prompter().QueueAnswer(PromptAnswer::kNo);
    Click("m_btnRestore");

    EXPECT_THAT(Prompter().Lines(), ElementsAre(kRestoreQuestion));
    ASSERT_EQ(Prompter().Messages().size(), 1u);
    EXPECT_EQ(Prompter().Messages()[0].buttons, PromptButtons::kYesNo);
    EXPECT_THAT(Operations().calls, IsEmpty());
    EXPECT_EQ(List()->GetItemCount(), 1) << "no refresh";
    EXPECT_EQ(App().SearchController()->IsSearching(), 0u) << "the search stays stopped";
}

TEST_F(MainDialogTest, RestoreAnsweredYesRestoresTheSelectedDevice) {
    Feed({MakeDevice(1, "10.0.0.1"), MakeDevice(2, "10.0.0.2")}, 2);
    Select({0});
    Prompter().QueueAnswer(PromptAnswer::kYes);
    Click("m_btnRestore");

    EXPECT_THAT(Prompter().Lines(), ElementsAre(kRestoreQuestion));
    ASSERT_EQ(Operations().calls.size(), 1u);
    EXPECT_EQ(Operations().calls[0].operation, "restore");
    EXPECT_THAT(Operations().calls[0].ipTexts, ElementsAre("10.0.0.1"));
    EXPECT_FALSE(Operations().calls[0].searchRunning);
}

// RestoreDefaults calls whenFinished at once here, so the refresh has emptied the list and started
// a search by the time Click returns.
TEST_F(MainDialogTest, AFinishedRestoreRefreshesTheList) {
    App().DeviceTable().SetShowEveryDevice(true); // the refresh then needs no wait window
    Operations().askForRefresh = true;            // the restore reports its end at once
    Feed({MakeDevice(1, "10.0.0.1")}, 1);
    Select({0});
    Prompter().QueueAnswer(PromptAnswer::kYes);
    Click("m_btnRestore");

    ASSERT_EQ(Operations().calls.size(), 1u);
    EXPECT_EQ(List()->GetItemCount(), 0);
    EXPECT_NE(App().SearchController()->IsSearching(), 0u) << "the refresh started a new search";
}

// With two rows selected, restore neither asks its question nor calls the operations.
TEST_F(MainDialogTest, RestoreWantsExactlyOneRow) {
    Feed({MakeDevice(1, "10.0.0.1"), MakeDevice(2, "10.0.0.2")}, 2);
    Select({0, 1});
    Click("m_btnRestore");
    EXPECT_THAT(Prompter().Lines(), IsEmpty());
    EXPECT_THAT(Operations().calls, IsEmpty());
}

TEST_F(MainDialogTest, AboutShowsTheAboutBoxModally) {
    std::string shownTitle;
    bool shownModal = false;
    // Runs inside the About box's modal loop, and closes it.
    dialog_->CallAfter([&] {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* about = dynamic_cast<wxDialog*>(window);
            if (about && about != dialog_ && about->IsModal()) {
                shownTitle = std::string(about->GetTitle().utf8_str());
                shownModal = true;
                about->EndModal(wxID_OK);
            }
        }
    });
    // Ends any modal dialog after 10 s so a missing About box cannot hang the test; shownModal
    // then stays false and the test fails. The timer stops when it leaves scope.
    wxTimer giveUp; // only bounds the test should the box not be found
    giveUp.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
        }
    });
    giveUp.StartOnce(10000);

    Click("m_btnAbout");

    EXPECT_TRUE(shownModal);
    EXPECT_EQ(shownTitle, "About Setrova");
}

// A PATH of the test's own, holding an xdg-open that writes its arguments to a file, one per line.
class WebPageTest : public MainDialogTest {
  protected:
    void InstallFakeXdgOpen() {
        // The script prints each argument on its own line to a .tmp file and then renames it into
        // place, so Recorded sees either nothing or the whole output.
        const std::string script = folder_.path() + "/xdg-open";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                              << recordPath_ << ".tmp' && mv '" << recordPath_ << ".tmp' '" << recordPath_
                              << "'\n";
        // Owner read, write and execute bits, so the shell can run the script.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // The shell finds printf and mv on the usual path behind the fake.
        setenv("PATH", (folder_.path() + ":" + savedPath_).c_str(), 1);
    }

    // Empty until the script's rename has put the record file in place.
    std::string Recorded() const {
        std::ifstream file(recordPath_);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Member order matters: recordPath_ uses folder_, and savedPath_ reads PATH before any test
    // changes it.
    ScopedTempDir folder_{"setrova-browser"};
    const std::string recordPath_ = folder_.path() + "/argv";
    const std::string savedPath_ = getenv("PATH") ? getenv("PATH") : "";
    ScopedEnv path_{"PATH", savedPath_}; // the tests change PATH; this puts it back
    // BROWSER is unset for the test, so only xdg-open on PATH can open the page.
    ScopedEnv browser_{"BROWSER", std::nullopt};
};

TEST_F(WebPageTest, ActivatingARowOpensTheDevicesWebPage) {
    InstallFakeXdgOpen();
    Feed({MakeDevice(1, "10.0.0.1"), MakeDevice(2, "10.0.0.7", "KX-100", "Cam-2", 0, 8080)}, 2);
    Select({1});
    ActivateRow(1);

    ASSERT_TRUE(PumpEventsUntil([&] { return !Recorded().empty(); }, 10000)) << "xdg-open was not started";
    EXPECT_EQ(Recorded(), "http://10.0.0.7:8080\n");
    EXPECT_THAT(Prompter().Lines(), IsEmpty());
}

TEST_F(WebPageTest, WithoutABrowserTheUserIsTold) {
    // PATH is set to the empty temporary folder alone, so no xdg-open can be found and the dialog
    // shows an error with the "Device Web Page" caption.
    setenv("PATH", folder_.path().c_str(), 1); // no xdg-open anywhere, and no BROWSER
    Feed({MakeDevice(1, "10.0.0.1")}, 1);
    Select({0});
    ActivateRow(0);

    ASSERT_EQ(Prompter().Messages().size(), 1u);
    EXPECT_EQ(Prompter().Messages()[0].caption, "Device Web Page");
    EXPECT_EQ(Prompter().Messages()[0].icon, PromptIcon::kError);
}

TEST_F(WebPageTest, AnAddressThatIsNoAddressNeverReachesTheBrowser) {
    InstallFakeXdgOpen();
    // The IP text carries a path and a query, so the dialog refuses it with a message and the
    // script never writes its record.
    Feed({MakeDevice(1, "10.0.0.1/x?y")}, 1);
    Select({0});
    ActivateRow(0);

    ASSERT_EQ(Prompter().Messages().size(), 1u);
    EXPECT_EQ(Prompter().Messages()[0].caption, "Device Web Page");
    EXPECT_EQ(Recorded(), "");
}

} // namespace
