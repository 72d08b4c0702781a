// Asked to end (SIGTERM), the program closes its main dialog, so the main flow can still take away what
// the network keeper installed.
#include <signal.h>
#include <wx/timer.h>

#include "app/termination_signals.h"
#include "tests/gui/main_dialog/main_dialog_fixture.h"

namespace {

// Only bounds the test should the dialog never close; the dialog polls four times a second.
constexpr int kGiveUpMs = 10000;

TEST_F(MainDialogTest, ATerminationSignalEndsTheModalDialog) {
    TerminationSignals_Install();
    // Once the modal loop runs; the request stays set for the rest of this process.
    dialog_->CallAfter([] { raise(SIGTERM); });
    wxTimer giveUp;
    giveUp.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { dialog_->EndModal(wxID_OK); });
    giveUp.StartOnce(kGiveUpMs);

    EXPECT_EQ(dialog_->ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(TerminationSignals_Requested());
}

// While an operation's worker still uses the device library, the dialog stays; it closes once the worker
// has reported.
TEST_F(MainDialogTest, ATerminationSignalWaitsForARunningRestore) {
    TerminationSignals_Install();
    Operations().stillRunning = true;
    dialog_->CallAfter([] { raise(SIGTERM); });
    bool stillModalAfterRequest = false;
    wxTimer workerReports;
    workerReports.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        stillModalAfterRequest = dialog_->IsModal();
        Operations().stillRunning = false;
    });
    workerReports.StartOnce(1500); // six polls of the dialog go by first
    wxTimer giveUp;
    giveUp.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { dialog_->EndModal(wxID_OK); });
    giveUp.StartOnce(kGiveUpMs);

    EXPECT_EQ(dialog_->ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(stillModalAfterRequest) << "the dialog closed under a running restore";
}

} // namespace
