// The progress dialog shown while a worker runs, and the holder its owning window keeps.
#include "app/progress_dialog.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr int kSecondsIntervalMs = 1000;
constexpr int kGaugeRange = 100;
constexpr int kGaugeMinWidth = 300;
constexpr int kMargin = 10;

// The label of the time line, by the first time bit set; empty without one.
wxString TimeLabel(uint32_t style) {
    if (style & kProgressElapsed)
        return _("Elapsed time:");
    if (style & kProgressRemaining)
        return _("Remaining time:");
    if (style & kProgressEstimated)
        return _("Estimated time:");
    return wxString();
}

wxString FormatSeconds(uint32_t seconds) {
    const unsigned long total = seconds;
    return wxString::Format("%lu:%02lu:%02lu", total / 3600, (total / 60) % 60, total % 60);
}

} // namespace

CDlg_ProgressImp::CDlg_ProgressImp(wxWindow* parent, const wxString& title, const wxString& message,
                                   uint32_t gaugeStep, uint32_t gaugeIntervalMs, wxEventType cancelEventType,
                                   uint32_t style)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      parent_(parent), style_(style), gaugeStep_(gaugeStep), gaugeIntervalMs_(gaugeIntervalMs),
      cancelEventType_(cancelEventType), secondsTimer_(this), gaugeTimer_(this) {
    BuildLayout(message);
    Bind(wxEVT_TIMER, &CDlg_ProgressImp::OnTimer, this);
    Bind(wxEVT_BUTTON, &CDlg_ProgressImp::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &CDlg_ProgressImp::OnClose, this);
    DisableOtherWindows();
}

// A dialog destroyed without Finish (the program ending) still gives the windows their input back.
CDlg_ProgressImp::~CDlg_ProgressImp() {
    EnableOtherWindows();
}

void CDlg_ProgressImp::BuildLayout(const wxString& message) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    message_ = new wxStaticText(this, wxID_ANY, message);
    column->Add(message_, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, kMargin));
    gauge_ = new wxGauge(this, wxID_ANY, kGaugeRange, wxDefaultPosition, wxDefaultSize,
                         wxGA_HORIZONTAL | wxGA_SMOOTH);
    gauge_->SetMinSize(wxSize(kGaugeMinWidth, -1));
    column->Add(gauge_, wxSizerFlags().Expand().Border(wxALL, kMargin));

    const wxString timeLabel = TimeLabel(style_);
    if (!timeLabel.empty()) {
        auto* timeRow = new wxBoxSizer(wxHORIZONTAL);
        timeRow->Add(new wxStaticText(this, wxID_ANY, timeLabel, wxDefaultPosition, wxDefaultSize, 0,
                                      "progressTimeLabel"),
                     wxSizerFlags().Border(wxRIGHT, kMargin / 2));
        timeValue_ = new wxStaticText(this, wxID_ANY, FormatSeconds(0));
        timeRow->Add(timeValue_);
        column->Add(timeRow, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxBOTTOM, kMargin));
    }
    if (style_ & kProgressCancel)
        column->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")),
                    wxSizerFlags().Center().Border(wxLEFT | wxRIGHT | wxBOTTOM, kMargin));
    SetSizerAndFit(column);
    Centre();
}

// Called once the dialog exists, so that it is the one window the disabler leaves alone.
void CDlg_ProgressImp::DisableOtherWindows() {
    if (style_ & kProgressDisableAll) {
        disabler_ = std::make_unique<wxWindowDisabler>(this);
        return;
    }
    wxWindow* topLevel = parent_ ? wxGetTopLevelParent(parent_) : nullptr;
    // A window someone else has disabled is not ours to enable again.
    if (topLevel && topLevel->IsEnabled()) {
        topLevel->Disable();
        disabledParent_ = topLevel;
    }
}

void CDlg_ProgressImp::EnableOtherWindows() {
    disabler_.reset();
    if (disabledParent_) {
        disabledParent_->Enable();
        disabledParent_ = nullptr;
    }
}

void CDlg_ProgressImp::StartTimers() {
    secondsTimer_.Start(kSecondsIntervalMs);
    if (!(style_ & kProgressNoAnimation))
        gaugeTimer_.Start(static_cast<int>(gaugeIntervalMs_));
}

void CDlg_ProgressImp::Finish() {
    secondsTimer_.Stop();
    gaugeTimer_.Stop();
    // Given back now rather than by the destructor: a destroyed dialog is deleted only when the program is
    // next idle, and a dialog shown in its place may have taken the windows' input away again by then.
    EnableOtherWindows();
    if (state_ == kRunning) {
        state_ = kFinished;
        EndDialog(wxID_OK);
    }
}

void CDlg_ProgressImp::SetMessage(const wxString& message) {
    message_->SetLabel(message);
    GetSizer()->Fit(this);
    Layout();
}

wxString CDlg_ProgressImp::TimeText() const {
    return timeValue_ ? timeValue_->GetLabel() : wxString();
}

void CDlg_ProgressImp::TickSeconds() {
    ++seconds_;
    if (timeValue_)
        timeValue_->SetLabel(FormatSeconds(seconds_));
}

void CDlg_ProgressImp::TickGauge() {
    gaugeValue_ = static_cast<int>((static_cast<uint32_t>(gaugeValue_) + gaugeStep_) % kGaugeRange);
    gauge_->SetValue(gaugeValue_);
}

void CDlg_ProgressImp::OnTimer(wxTimerEvent& event) {
    if (&event.GetTimer() == &secondsTimer_)
        TickSeconds();
    else
        TickGauge();
}

void CDlg_ProgressImp::OnCancel(wxCommandEvent&) {
    if (state_ != kRunning)
        return;
    state_ = kFinished;
    if (parent_ && cancelEventType_ != wxEVT_NULL)
        wxPostEvent(parent_->GetEventHandler(), wxCommandEvent(cancelEventType_, parent_->GetId()));
}

// The close box does not end the dialog: its owner closes it when the worker's completion arrives, and
// destroying it earlier would leave that owner with nothing to close and the user free to start a second
// operation while the first still runs. With a Cancel button the close box means Cancel. Only a close that
// cannot be refused (the program ending) destroys the dialog here.
void CDlg_ProgressImp::OnClose(wxCloseEvent& event) {
    if (event.CanVeto()) {
        event.Veto();
        if (style_ & kProgressCancel) {
            wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
            OnCancel(cancel);
        }
        return;
    }
    Finish();
    Destroy();
}

void CProgressHolder::Show(const wxString& title, const wxString& message, uint32_t gaugeStep,
                           uint32_t gaugeIntervalMs, wxEventType cancelEventType, uint32_t style) {
    Close();
    dialog_ =
        new CDlg_ProgressImp(owner_, title, message, gaugeStep, gaugeIntervalMs, cancelEventType, style);
    dialog_->StartTimers();
    dialog_->Show();
}

void CProgressHolder::Update(const wxString& message) {
    if (dialog_)
        dialog_->SetMessage(message);
}

void CProgressHolder::Close() {
    CDlg_ProgressImp* dialog = dialog_.get();
    if (!dialog)
        return;
    dialog_ = nullptr;
    dialog->Finish();
    dialog->Destroy();
}
