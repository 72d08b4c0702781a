// The main dialog's device operations against simulated devices in the lab: a device's row is put into
// the list as the search would put it, selected, and the operation's button pressed.
#ifndef SETROVA_TESTS_GUI_OPERATIONS_OPERATIONS_IN_LAB_H
#define SETROVA_TESTS_GUI_OPERATIONS_OPERATIONS_IN_LAB_H

#include <functional>
#include <string>

#include "tests/gui/refresh/main_dialog_in_lab.h"

// The titles by which the tests find the setup wizard and the wait window of the main dialog's search.
inline constexpr const char* kSetupWizardTitle = "Setrova - Setup Your Device";
inline constexpr const char* kSearchWaitTitle = "Search Devices";
inline constexpr const char* kAccessInfoTitle = "Setrova - Access Information";

class OperationsInLab : public MainDialogInLab {
  protected:
    // Waits until no search wait window is shown (the main dialog searches again after an operation).
    // False when one stays beyond the search's own length.
    static bool NoSearchWaitShown();
    // Waits for the search the main dialog starts once an operation's dialog has closed: its wait window
    // shows a moment later (looked for a short while only, as an operation may lead to no search), then
    // goes. False when it stays.
    static bool SearchAfterTheOperationEnded();
    // Lists a device of the build's brand with this MAC (12 hex digits), address, HTTP port and capability
    // word as a discovery reply would, and selects its row alone.
    void ListAndSelect(const std::string& macHex, const std::string& ipText, uint16_t httpPort = 80,
                       uint32_t capability = 0);
    // Opens the setup wizard with the main dialog's button `button` and runs `script` on it; returns when the
    // wizard has ended. A script stopped by a failed assertion leaves the wizard open: it is ended as Cancel
    // would. The access information that a successful apply opens is closed with Exit; AccessInfoShown
    // tells whether it was.
    void RunWizard(const char* button, const std::function<void(wxWindow&)>& script);
    bool AccessInfoShown() const { return accessInfoShown_; }
    void TearDown() override;

  private:
    bool accessInfoShown_ = false;
};

// The simulator's line for a PN2100 camera with this MAC (12 hex digits), address and parameter file, which
// reboots in 3 seconds; `extra` adds simulator words ("dhcp-address=...").
std::string SimulatedDeviceLine(const char* macHex, const char* ipText, const std::string& paramsPath,
                                const std::string& extra);

// "02-5E-7A-61-01-01" for "025E7A610101".
std::string MacText(const std::string& macHex);

#endif
