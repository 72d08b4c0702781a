// CKX2DlgMain: the program's home window ("Device Selection"), loaded from "dlgMain". It lists the
// discovered devices (CDeviceListHelper keeps the list in step with the application's device table), lets
// the user pick one or several, and starts every other function from there: setup, access information,
// firmware upgrade, restore to default, the device's web page, refreshing the search and the About box.
#ifndef SETROVA_APP_MAIN_DIALOG_H
#define SETROVA_APP_MAIN_DIALOG_H

#include <wx/dialog.h>

#include <cstdint>

class CKX2App;

// The action buttons, as bits of the enabling set.
enum : uint32_t {
    kButtonSmartSetup = 0x01,
    kButtonSetup = 0x02,
    kButtonSearch = 0x04,
    kButtonAccessInfo = 0x08,
    kButtonUpgrade = 0x10,
    kButtonRestore = 0x20,
};

class CKX2DlgMain : public wxDialog {
  public:
    // Loads "dlgMain" from the embedded resources (registered by the application's initialisation).
    CKX2DlgMain(CKX2App& app, wxWindow* parent = nullptr);
    ~CKX2DlgMain() override;

    // Enables exactly the buttons of `buttons` (kButton* bits) and disables the others.
    void EnableButtons(uint32_t buttons);
    // Shows or hides the advanced-options panel, with the matching arrow on the more-options button.
    void ShowAdvancedOptions(bool show);
    // Stops the search, builds a new one, merges the replies already queued, clears the table and the list,
    // starts the search and, unless every device is shown, shows the five-second search wait.
    void Refresh();
};

#endif
