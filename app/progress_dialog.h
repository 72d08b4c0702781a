// CDlg_ProgressImp: the modeless progress dialog shown while a worker runs. A gauge that cycles to show
// activity (not progress), an optional time line counting seconds since the dialog was shown, an optional
// Cancel button; while shown it disables the other windows. CProgressHolder is the small owner each window
// keeps for it: show, update, close.
#ifndef SETROVA_APP_PROGRESS_DIALOG_H
#define SETROVA_APP_PROGRESS_DIALOG_H

#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <cstdint>
#include <memory>

class wxGauge;
class wxStaticText;

// Style bits of the progress dialog. Every caller in the program uses kProgressStyleStandard.
enum : uint32_t {
    kProgressDisableAll = 0x1,    // disable every other top-level window while shown (else only the parent's)
    kProgressCancel = 0x2,        // a "&Cancel" button (wxID_CANCEL)
    kProgressElapsed = 0x10,      // the time line, labelled "Elapsed time:"
    kProgressRemaining = 0x20,    // the time line, labelled "Remaining time:"
    kProgressEstimated = 0x40,    // the time line, labelled "Estimated time:"
    kProgressNoAnimation = 0x100, // the gauge stands still
    kProgressStyleStandard = kProgressDisableAll | kProgressElapsed,
};

class CDlg_ProgressImp : public wxDialog {
  public:
    enum State : uint32_t { kRunning = 1, kFinished = 2 };

    // `cancelEventType` (may be wxEVT_NULL) is posted to `parent` with the parent's identifier on the first
    // Cancel press.
    CDlg_ProgressImp(wxWindow* parent, const wxString& title, const wxString& message, uint32_t gaugeStep,
                     uint32_t gaugeIntervalMs, wxEventType cancelEventType, uint32_t style);
    ~CDlg_ProgressImp() override;

    // Starts both timers (the seconds clock, and the gauge unless kProgressNoAnimation).
    void StartTimers();
    // Stops both timers and gives the other windows their input back; a running dialog becomes finished and
    // ends. The dialog is destroyed next (CProgressHolder::Close).
    void Finish();
    void SetMessage(const wxString& message);

    State GetState() const { return state_; }
    uint32_t SecondsShown() const { return seconds_; }
    int GaugeValue() const { return gaugeValue_; }
    // The time value as shown ("0:00:00" at first), empty without a time line.
    wxString TimeText() const;
    bool SecondsTimerRunning() const { return secondsTimer_.IsRunning(); }
    bool GaugeTimerRunning() const { return gaugeTimer_.IsRunning(); }

    // The timers' work, one tick each; the timers call them, tests may too.
    void TickSeconds();
    void TickGauge();

  private:
    void BuildLayout(const wxString& message);
    void DisableOtherWindows();
    void EnableOtherWindows();
    void OnTimer(wxTimerEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    wxWindow* parent_;
    uint32_t style_;
    uint32_t gaugeStep_;
    uint32_t gaugeIntervalMs_;
    wxEventType cancelEventType_;
    State state_ = kRunning;
    uint32_t seconds_ = 0;
    int gaugeValue_ = 0;
    wxStaticText* message_ = nullptr;
    wxGauge* gauge_ = nullptr;
    wxStaticText* timeValue_ = nullptr;
    wxTimer secondsTimer_;
    wxTimer gaugeTimer_;
    std::unique_ptr<wxWindowDisabler> disabler_; // kProgressDisableAll
    wxWeakRef<wxWindow> disabledParent_;         // otherwise: the parent's top-level window
};

// One per owning window: the progress dialog that window shows, if any.
class CProgressHolder {
  public:
    explicit CProgressHolder(wxWindow* owner) : owner_(owner) {}
    ~CProgressHolder() { Close(); }
    CProgressHolder(const CProgressHolder&) = delete;
    CProgressHolder& operator=(const CProgressHolder&) = delete;

    // Destroys a dialog still shown, creates a new one, starts its timers and shows it modelessly.
    void Show(const wxString& title, const wxString& message, uint32_t gaugeStep, uint32_t gaugeIntervalMs,
              wxEventType cancelEventType = wxEVT_NULL, uint32_t style = kProgressStyleStandard);
    // Replaces the message and lays the dialog out again; nothing when none is shown.
    void Update(const wxString& message);
    // Stops the timers, finishes a running dialog and destroys it; nothing when none is shown.
    void Close();

    CDlg_ProgressImp* Dialog() const { return dialog_.get(); }

  private:
    wxWindow* owner_;
    wxWeakRef<CDlg_ProgressImp> dialog_; // cleared should the dialog be destroyed some other way
};

#endif
