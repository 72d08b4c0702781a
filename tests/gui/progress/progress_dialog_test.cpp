// The progress dialog and its holder: the time line, the cycling gauge, replacing and closing, Cancel, the
// close box, and which windows lose their input while it is shown.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <memory>
#include <vector>

#include "app/progress_dialog.h"
#include "tests/gui/support/gui_pump.h"

// Test-only event type given to the holder as its cancel notification. The owner frame records the
// id of each one it receives.
wxDEFINE_EVENT(TEST_EVT_PROGRESS_CANCELLED, wxCommandEvent);

namespace {

// Upper bound for each wait on the event loop. The waits return as soon as their condition holds.
constexpr int kPumpLimitMs = 5000;

// Fixture: two shown frames (the owner, which has a panel, and an unrelated one), a holder
// parented to the owner, and a record of the cancel notifications that reach the owner.
class ProgressDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        owner_ = NewFrame("owner");
        ownerPanel_ = new wxPanel(owner_, wxID_ANY);
        other_ = NewFrame("other");
        // Bound before the holder exists so that a cancel posted in any test is counted. The tests
        // expect each recorded id to be the owner's own id.
        owner_->Bind(TEST_EVT_PROGRESS_CANCELLED,
                     [this](wxCommandEvent& event) { cancelIds_.push_back(event.GetId()); });
        holder_ = std::make_unique<CProgressHolder>(owner_);
    }
    void TearDown() override {
        // The holder goes first, while owner_ still exists, so its dialog is closed and input
        // restored before the frames are destroyed.
        holder_.reset();
        for (wxFrame* frame : frames_)
            frame->Destroy();
        // wxWidgets destroys top-level windows lazily. Pumping until none remain keeps one test's
        // windows out of the next test's wxTopLevelWindows.
        PumpEventsUntil([] { return wxTopLevelWindows.empty(); }, kPumpLimitMs);
    }

    // Creates a shown frame with no parent and records it, so TearDown destroys it and
    // OthersEnabled reports on it.
    wxFrame* NewFrame(const wxString& title) {
        auto* frame = new wxFrame(nullptr, wxID_ANY, title);
        frame->Show();
        frames_.push_back(frame);
        return frame;
    }

    // Shows through the holder with a fixed title and message, then returns the holder's current
    // dialog. Each later call replaces that dialog.
    CDlg_ProgressImp* ShowProgress(uint32_t style, uint32_t step = 4, uint32_t intervalMs = 200) {
        holder_->Show("Search Devices", "The wizard is searching your devices, please wait a moment.", step,
                      intervalMs, TEST_EVT_PROGRESS_CANCELLED, style);
        return holder_->Dialog();
    }

    // Whether each of the test's frames (every top-level window but progress dialogs) accepts input.
    std::vector<bool> OthersEnabled() const {
        // Frames in creation order: owner_, other_, then any frame the test makes.
        std::vector<bool> enabled;
        for (wxFrame* frame : frames_)
            enabled.push_back(frame->IsEnabled());
        return enabled;
    }

    // Sends a button event straight to the Cancel button's handler, as a click would. The ASSERT
    // returns early when the dialog has no Cancel button.
    static void PressCancel(CDlg_ProgressImp* dialog) {
        wxWindow* button = dialog->FindWindow(wxID_CANCEL);
        ASSERT_NE(nullptr, button);
        wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
        press.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(press);
    }

    // Pumps events until the weak reference clears, because the dialog may be destroyed only after
    // events run.
    static bool IsGone(const wxWeakRef<CDlg_ProgressImp>& dialog) {
        return PumpEventsUntil([&] { return !dialog; }, kPumpLimitMs);
    }

    wxFrame* owner_ = nullptr;
    wxPanel* ownerPanel_ = nullptr;
    wxFrame* other_ = nullptr;
    std::vector<wxFrame*> frames_;
    std::vector<int> cancelIds_;
    std::unique_ptr<CProgressHolder> holder_;
};

// Each case shows a fresh dialog and ticks the clock by hand. For example, 3661 ticks are 1 h, 1
// min and 1 s, shown as "1:01:01". Hours are not padded: "1:00:00" and "10:00:00".
TEST_F(ProgressDialog, TimeLineCountsHoursMinutesAndSeconds) {
    struct Case {
        int ticks;
        const char* shown;
    };
    const Case cases[] = {{0, "0:00:00"},    {1, "0:00:01"},    {59, "0:00:59"},   {60, "0:01:00"},
                          {3599, "0:59:59"}, {3600, "1:00:00"}, {3661, "1:01:01"}, {36000, "10:00:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        CDlg_ProgressImp* dialog = ShowProgress(kProgressStyleStandard);
        for (int i = 0; i < c.ticks; ++i)
            dialog->TickSeconds();
        EXPECT_EQ(c.shown, dialog->TimeText());
        EXPECT_EQ(static_cast<uint32_t>(c.ticks), dialog->SecondsShown());
    }
}

// With kProgressDisableAll alone there is no time label and the text is empty, yet the seconds
// count still advances.
TEST_F(ProgressDialog, TimeLabelFollowsTheStyleAndTheClockCountsWithoutOne) {
    struct Case {
        uint32_t style;
        const char* label; // nullptr: no time line
    };
    const Case cases[] = {{kProgressElapsed, "Elapsed time:"},
                          {kProgressRemaining, "Remaining time:"},
                          {kProgressEstimated, "Estimated time:"},
                          {kProgressDisableAll, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        CDlg_ProgressImp* dialog = ShowProgress(c.style);
        // The time label is looked up by its window name under the dialog.
        wxWindow* label = wxWindow::FindWindowByName("progressTimeLabel", dialog);
        if (c.label) {
            ASSERT_NE(nullptr, label);
            EXPECT_EQ(c.label, label->GetLabel());
            EXPECT_EQ("0:00:00", dialog->TimeText());
        } else {
            EXPECT_EQ(nullptr, label);
            EXPECT_EQ("", dialog->TimeText());
        }
        dialog->TickSeconds();
        EXPECT_EQ(1u, dialog->SecondsShown());
    }
}

// Each tick adds step to the gauge, and the expected values are the total modulo 100. For example,
// 25 ticks of 4 reach 100 and read 0, 4 ticks of 30 give 120 and read 20, and one step of 150
// reads 50.
TEST_F(ProgressDialog, GaugeCyclesByItsStep) {
    struct Case {
        uint32_t step;
        int ticks;
        int value;
    };
    const Case cases[] = {{4, 1, 4},   {4, 24, 96}, {4, 25, 0},  {4, 26, 4},
                          {30, 4, 20}, {1, 100, 0}, {150, 1, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << ", ticks " << c.ticks);
        CDlg_ProgressImp* dialog = ShowProgress(kProgressStyleStandard, c.step);
        for (int i = 0; i < c.ticks; ++i)
            dialog->TickGauge();
        EXPECT_EQ(c.value, dialog->GaugeValue());
    }
}

// A 20 ms interval lets the real timers move both the clock and the gauge well within the pump
// limit.
TEST_F(ProgressDialog, ShowDisplaysTheDialogWithRunningTimers) {
    CDlg_ProgressImp* dialog = ShowProgress(kProgressStyleStandard, 4, 20);
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_FALSE(dialog->IsModal());
    EXPECT_EQ("Search Devices", dialog->GetTitle());
    EXPECT_EQ(CDlg_ProgressImp::kRunning, dialog->GetState());
    // All three window-frame bits must be present.
    const long frame = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
    EXPECT_EQ(frame, dialog->GetWindowStyleFlag() & frame);
    EXPECT_EQ(nullptr, dialog->FindWindow(wxID_CANCEL)) << "no Cancel button without its style bit";
    EXPECT_TRUE(PumpEventsUntil([&] { return dialog->SecondsShown() >= 1 && dialog->GaugeValue() != 0; },
                                kPumpLimitMs))
        << "the timers drive the clock and the gauge";
    EXPECT_NE("0:00:00", dialog->TimeText());

    // kProgressNoAnimation keeps the seconds timer but stops the gauge timer. kProgressCancel adds
    // a Cancel button.
    dialog = ShowProgress(kProgressStyleStandard | kProgressNoAnimation | kProgressCancel);
    EXPECT_TRUE(dialog->SecondsTimerRunning());
    EXPECT_FALSE(dialog->GaugeTimerRunning());
    wxWindow* cancel = dialog->FindWindow(wxID_CANCEL);
    ASSERT_NE(nullptr, cancel);
    // wxStripMenuCodes drops any mnemonic ampersand, so the label compares as plain text.
    EXPECT_EQ("Cancel", wxStripMenuCodes(cancel->GetLabel()));
}

// Update reaches the current dialog through the holder. The dialog must grow to fit the two-line
// message.
TEST_F(ProgressDialog, UpdateReplacesTheMessageAndFitsTheDialog) {
    CDlg_ProgressImp* dialog = ShowProgress(kProgressStyleStandard);
    const int heightBefore = dialog->GetSize().GetHeight();
    const wxString update = "Upgrading firmware.\n1/3 devices finished. 0/3 devices failed...";
    holder_->Update(update);
    bool found = false;
    // Any direct child whose label equals the new message counts.
    for (wxWindow* child : dialog->GetChildren())
        found = found || child->GetLabel() == update;
    EXPECT_TRUE(found);
    EXPECT_GT(dialog->GetSize().GetHeight(), heightBefore) << "two lines need more room than one";
}

// The weak reference lets the test watch the first dialog disappear without touching freed memory.
TEST_F(ProgressDialog, ASecondShowReplacesTheFirstAndKeepsTheWindowsDisabled) {
    wxWeakRef<CDlg_ProgressImp> first = ShowProgress(kProgressStyleStandard);
    CDlg_ProgressImp* second = ShowProgress(kProgressStyleStandard);
    EXPECT_NE(first.get(), second);
    // The first dialog may already be gone, so its timers are checked only while it still exists.
    if (first) {
        EXPECT_FALSE(first->SecondsTimerRunning());
        EXPECT_FALSE(first->GaugeTimerRunning());
    }
    EXPECT_TRUE(IsGone(first)) << "the first dialog is destroyed";
    EXPECT_TRUE(second->IsShown());
    EXPECT_TRUE(second->IsEnabled());
    // Both owner_ and other_ stay disabled, because the second dialog keeps holding their input.
    EXPECT_EQ(std::vector<bool>(2, false), OthersEnabled())
        << "destroying the first must not give input back while the second is shown";
    holder_->Close();
    EXPECT_EQ(std::vector<bool>(2, true), OthersEnabled());
}

// The standard style disables every frame. A frame that was already disabled must stay disabled
// after Close, so Close re-enables only the windows the dialog took input from.
TEST_F(ProgressDialog, DisableAllTakesInputFromEveryOtherWindowUntilClose) {
    wxFrame* disabledBefore = NewFrame("disabled before");
    disabledBefore->Disable();
    wxWeakRef<CDlg_ProgressImp> dialog = ShowProgress(kProgressStyleStandard);
    EXPECT_TRUE(dialog->IsEnabled());
    EXPECT_EQ(std::vector<bool>(3, false), OthersEnabled());
    holder_->Close();
    // The holder forgets the dialog at once, but the dialog itself may be destroyed later, hence
    // IsGone at the end.
    EXPECT_EQ(nullptr, holder_->Dialog());
    EXPECT_TRUE(owner_->IsEnabled());
    EXPECT_TRUE(other_->IsEnabled());
    EXPECT_FALSE(disabledBefore->IsEnabled()) << "a window disabled by someone else stays so";
    EXPECT_TRUE(IsGone(dialog));
}

// A holder on a panel, with kProgressElapsed only and no disable-all bit: only the panel's
// top-level frame loses input. wxEVT_NULL is passed as the cancel event type.
TEST_F(ProgressDialog, WithoutDisableAllOnlyTheParentsWindowLosesInput) {
    CProgressHolder panelHolder(ownerPanel_);
    panelHolder.Show("Register DDNS", "The wizard is trying to register the DDNS for you.", 1, 300,
                     wxEVT_NULL, kProgressElapsed);
    EXPECT_FALSE(owner_->IsEnabled()) << "the panel's top-level window";
    EXPECT_TRUE(other_->IsEnabled());
    panelHolder.Close();
    EXPECT_TRUE(owner_->IsEnabled());
}

// Finish hides the dialog, stops both timers and gives input back, leaving the dialog in kFinished
// without destroying it.
TEST_F(ProgressDialog, FinishEndsARunningDialog) {
    CDlg_ProgressImp* dialog = ShowProgress(kProgressStyleStandard);
    dialog->Finish();
    EXPECT_EQ(CDlg_ProgressImp::kFinished, dialog->GetState());
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_FALSE(dialog->SecondsTimerRunning());
    EXPECT_FALSE(dialog->GaugeTimerRunning());
    EXPECT_EQ(std::vector<bool>(2, true), OthersEnabled());
}

// Two presses post one notification. The dialog enters kFinished but stays shown until the holder
// closes it, and that Close posts no second cancel.
TEST_F(ProgressDialog, CancelPostsOnceToTheParentAndCloseThenOnlyDestroys) {
    wxWeakRef<CDlg_ProgressImp> dialog = ShowProgress(kProgressStyleStandard | kProgressCancel);
    PressCancel(dialog);
    PressCancel(dialog);
    // Posted events arrive only while the loop runs, so this pump delivers any queued cancel.
    PumpEventsFor(100);
    EXPECT_EQ(std::vector<int>{owner_->GetId()}, cancelIds_);
    EXPECT_EQ(CDlg_ProgressImp::kFinished, dialog->GetState());
    EXPECT_TRUE(dialog->IsShown()) << "the owner decides when it goes";

    holder_->Close();
    PumpEventsFor(100);
    EXPECT_TRUE(IsGone(dialog));
    EXPECT_EQ(1u, cancelIds_.size());
    EXPECT_EQ(std::vector<bool>(2, true), OthersEnabled());
}

// Without a Cancel button a non-forced close is vetoed: the dialog stays shown and running, input
// stays off, and nothing is posted.
TEST_F(ProgressDialog, CloseBoxLeavesTheDialogToItsOwner) {
    wxWeakRef<CDlg_ProgressImp> dialog = ShowProgress(kProgressStyleStandard);
    // wxWindow::Close returns false when the close event is vetoed.
    EXPECT_FALSE(dialog->Close());
    PumpEventsFor(100);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(CDlg_ProgressImp::kRunning, dialog->GetState());
    EXPECT_EQ(std::vector<bool>(2, false), OthersEnabled());
    EXPECT_TRUE(cancelIds_.empty());

    // With a Cancel button the close box means Cancel, once.
    dialog = ShowProgress(kProgressStyleStandard | kProgressCancel);
    // With a Cancel button, two close requests give a single cancel, and the dialog still waits
    // for the holder to close it.
    dialog->Close();
    dialog->Close();
    PumpEventsFor(100);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(std::vector<int>{owner_->GetId()}, cancelIds_);
    EXPECT_EQ(std::vector<bool>(2, false), OthersEnabled());
    holder_->Close();
    EXPECT_EQ(std::vector<bool>(2, true), OthersEnabled());
}

// A forced close cannot be vetoed. The holder must notice the destruction, so that Dialog()
// returns null and input comes back.
TEST_F(ProgressDialog, ForcedCloseDestroysAndTheHolderForgetsIt) {
    wxWeakRef<CDlg_ProgressImp> dialog = ShowProgress(kProgressStyleStandard);
    dialog->Close(true);
    EXPECT_TRUE(IsGone(dialog));
    EXPECT_EQ(nullptr, holder_->Dialog());
    EXPECT_EQ(std::vector<bool>(2, true), OthersEnabled());
    // Close on a holder whose dialog is already gone must be harmless.
    holder_->Close();
}

// Destroying the holder closes its dialog and restores input to the frames.
TEST_F(ProgressDialog, TheHoldersEndClosesItsDialog) {
    wxWeakRef<CDlg_ProgressImp> dialog = ShowProgress(kProgressStyleStandard);
    holder_.reset();
    EXPECT_EQ(std::vector<bool>(2, true), OthersEnabled());
    EXPECT_TRUE(IsGone(dialog));
}

} // namespace
