/*
 * A timer, ticking every 100 ms also inside the modal loop, watches the program's main dialog and
 * reports over a one-byte pipe when it first runs and when every awaited MAC is listed, writing
 * the rows each time. It then closes the dialog, at once or when the parent's request byte
 * arrives. The three flags make each report, each rows file and the close happen only once.
 */
#include "tests/gui/startup/main_dialog_watch.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>

#include "app/application.h"
#include "app/main_dialog.h"
#include "tests/gui/startup/device_rows.h"

namespace {

constexpr int kTickMs = 100;

} // namespace

CMainDialogWatch::CMainDialogWatch(CKX2App& app, const ChildPlan& plan, const ChildFiles& files, int reportFd,
                                   int requestFd)
    : app_(app), plan_(plan), files_(files), reportFd_(reportFd), requestFd_(requestFd), timer_(this) {
    Bind(wxEVT_TIMER, &CMainDialogWatch::OnTick, this);
}

CMainDialogWatch::~CMainDialogWatch() {
    timer_.Stop();
}

void CMainDialogWatch::Start() {
    timer_.Start(kTickMs);
}

void CMainDialogWatch::OnTick(wxTimerEvent&) {
    CKX2DlgMain* dialog = app_.MainDialog();
    // Ticks before the dialog is modal, or after Close was asked, do nothing, so the rows files
    // are not written again.
    if (!dialog || !dialog->IsModal() || closing_)
        return;
    if (!sawDialog_) {
        sawDialog_ = true;
        Report(kChildSawMainDialog);
    }
    const std::vector<std::string> rows = DeviceListRows(*dialog);
    // With no awaited MACs, all_of is true, so the first modal tick already counts as shown, as
    // with an empty list.
    if (!shown_ && std::all_of(plan_.awaitedMacs.begin(), plan_.awaitedMacs.end(),
                               [&rows](const std::string& mac) { return RowsListMac(rows, mac); })) {
        shown_ = true;
        WriteRowsFile(files_.shownRows, rows);
        Report(kChildShown);
    }
    // When closeWhenShown is set, the request pipe is never read.
    if (shown_ && (plan_.closeWhenShown || CloseAsked())) {
        closing_ = true;
        WriteRowsFile(files_.closedRows, rows);
        dialog->Close();
    }
}

void CMainDialogWatch::Report(char what) const {
    (void)!write(reportFd_, &what, 1);
}

bool CMainDialogWatch::CloseAsked() const {
    pollfd readable = {requestFd_, POLLIN, 0};
    char request = 0;
    // A zero timeout keeps the GUI thread from blocking; a byte other than the close request is
    // read and lost.
    return poll(&readable, 1, 0) == 1 && read(requestFd_, &request, 1) == 1 && request == kParentAsksClose;
}
