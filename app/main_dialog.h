// CKX2DlgMain: the program's home window ("Device Selection"), loaded from "dlgMain". It lists the
// discovered devices (CDeviceListHelper keeps the list in step with the application's device table), lets
// the user pick one or several, and starts every other function from there: setup, access information,
// firmware upgrade, restore to default, the device's web page, refreshing the search and the About box.
// The operations themselves are the application's IDeviceOperations; this dialog checks the selection,
// asks its questions, stops the search before an operation and refreshes after it where the operation
// asks for that.
#ifndef SETROVA_APP_MAIN_DIALOG_H
#define SETROVA_APP_MAIN_DIALOG_H

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include <cstdint>
#include <memory>

#include "app/progress_dialog.h"

class CKX2App;
class CDeviceListHelper;
class wxButton;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxThreadEvent;

// The action buttons, as bits of the enabling set.
enum : uint32_t {
    kButtonSmartSetup = 0x01,
    kButtonSetup = 0x02,
    kButtonSearch = 0x04,
    kButtonAccessInfo = 0x08,
    kButtonUpgrade = 0x10,
    kButtonRestore = 0x20,
};

// How many devices one firmware upgrade takes at most.
constexpr size_t kMaxUpgradeDevices = 16;

class CKX2DlgMain : public wxDialog {
  public:
    // Loads "dlgMain" from the embedded resources (registered by the application's initialisation). The
    // application must outlive the dialog.
    CKX2DlgMain(CKX2App& app, wxWindow* parent = nullptr);
    ~CKX2DlgMain() override;

    // Enables exactly the buttons of `buttons` (kButton* bits) and disables the others.
    void EnableButtons(uint32_t buttons);
    // Shows or hides the advanced-options panel, with the matching arrow on the more-options button.
    void ShowAdvancedOptions(bool show);
    // Stops the search, builds a new one, merges the replies already queued, clears the table and the list,
    // starts the search and, unless every device is shown, shows the five-second search wait.
    // (Not wxWindow::Refresh, which repaints; the toolkit calls that one through its own signature.)
    void RefreshDevices();

  private:
    void FetchControls();
    void BindHandlers();
    void StopSearch();
    void ShowSearchWait();
    // Which buttons the current selection allows.
    uint32_t ButtonsForSelection() const;
    bool IsOwnKeySource(const wxObject* source) const;

    // The operations started from the buttons.
    void Setup(bool smartSetup);
    void ShowAccessInformation();
    void Upgrade();
    void RestoreDefaults();
    void OpenDeviceWebPage();
    void ShowAbout();

    void OnDeviceAdded(wxThreadEvent& event);
    void OnDeviceUpdated(wxThreadEvent& event);
    void OnSearchWaitFinished(wxThreadEvent& event);
    void OnSelectionChanged(wxListEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnNetworkTypeChosen(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnPaintTitle(wxPaintEvent& event);
    void OnTerminationPoll(wxTimerEvent& event);

    CKX2App& app_;

    wxListCtrl* list_ = nullptr;
    wxButton* smartSetupButton_ = nullptr;
    wxButton* setupButton_ = nullptr;
    wxButton* searchButton_ = nullptr;
    wxButton* accessInfoButton_ = nullptr;
    wxButton* upgradeButton_ = nullptr;
    wxButton* restoreButton_ = nullptr;
    wxButton* moreOptionsButton_ = nullptr;
    wxButton* aboutButton_ = nullptr;
    wxWindow* advancedPanel_ = nullptr;
    wxWindow* buttonColumn_ = nullptr;
    wxWindow* titlePanel_ = nullptr;
    wxChoice* networkTypeChoice_ = nullptr;

    wxBitmap arrowUp_;
    wxBitmap arrowDown_;
    wxBitmap banner_;

    std::unique_ptr<CDeviceListHelper> listHelper_;
    CProgressHolder searchProgress_{this};
    // Numbers the search waits: only the end of the latest closes the wait window, so a refresh pressed
    // during a wait keeps its own full five seconds.
    int searchWaitNumber_ = 0;
    bool advancedShown_ = true; // the resource shows the panel until the program hides it
    // Ends the dialog when the session asks the program to end.
    wxTimer terminationPoll_;
};

#endif
