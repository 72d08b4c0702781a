/*
 * Finds the wizard's controls by their resource names and drives them as a user would. Check boxes
 * and radio buttons get their new value first, then a command event sent through their own
 * handler, so bound handlers see the changed state. The page shown is read from the "m_nbSetup"
 * notebook. WalkToPage repeats ShownPanel, a Next lookup and ClickButton until the wanted page
 * appears.
 */
#include "tests/gui/support/wizard_driver.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "tests/gui/support/gui_driver.h"
#include "tests/gui/support/gui_pump.h"
#include "tests/gui/support/window_picture.h"

namespace {

constexpr int kPaintedAfterMs = 500;
// Caps the Next clicks of one WalkToPage call, so a wizard that never reaches the page ends the
// walk instead of looping.
constexpr int kMostPagesWalked = 8;

// The Next button of the page shown, for the pages before Apply.
const char* NextButtonOf(const wxString& panel) {
    // Only the pages listed here have a Next to press; any other page name ends a walk.
    static const std::pair<const char*, const char*> kNext[] = {
        {"pnlSystem", "m_btnSystem_Next"},
        {"pnlNetwork_LAN", "m_btnNetwork_LANNext"},
        {"pnlNetwork_PPPoE", "m_btnNetwork_PPPoENext"},
        {"pnlNetwork_UPnP", "m_btnNetwork_UPnPNext"},
        {"pnlNetwork_DDNS", "m_btnNetwork_DDNSNext"},
    };
    for (const auto& [name, button] : kNext)
        if (panel == name)
            return button;
    return nullptr;
}

// Sends the event a click would send, carrying the control's id and `state` in its int, through
// the control's own handler chain; returns whether a handler processed it.
template <typename Control> bool Tell(Control& control, wxEventType type, int state) {
    wxCommandEvent event(type, control.GetId());
    event.SetEventObject(&control);
    event.SetInt(state);
    return control.GetEventHandler()->ProcessEvent(event);
}

} // namespace

bool TypeIntoBox(wxWindow& wizard, const char* name, const wxString& text) {
    auto* box = dynamic_cast<wxTextCtrl*>(wizard.FindWindow(name));
    if (box == nullptr)
        return false;
    box->SetValue(text); // SetValue, unlike ChangeValue, sends the text event typing sends
    return true;
}

wxString BoxText(wxWindow& wizard, const char* name) {
    auto* box = dynamic_cast<wxTextCtrl*>(wizard.FindWindow(name));
    return box ? box->GetValue() : wxString();
}

bool ClickCheckBox(wxWindow& wizard, const char* name, bool checked) {
    auto* box = dynamic_cast<wxCheckBox*>(wizard.FindWindow(name));
    if (box == nullptr)
        return false;
    // The value is set before the event so a handler reading GetValue sees the new state.
    box->SetValue(checked);
    Tell(*box, wxEVT_CHECKBOX, checked ? 1 : 0);
    return true;
}

bool ClickRadio(wxWindow& wizard, const char* name) {
    auto* radio = dynamic_cast<wxRadioButton*>(wizard.FindWindow(name));
    if (radio == nullptr)
        return false;
    radio->SetValue(true);
    Tell(*radio, wxEVT_RADIOBUTTON, 1);
    return true;
}

wxString ShownPanel(wxWindow& wizard) {
    auto* notebook = dynamic_cast<wxNotebook*>(wizard.FindWindow("m_nbSetup"));
    wxWindow* page = notebook ? notebook->GetCurrentPage() : nullptr;
    return page ? page->GetName() : wxString();
}

void SaveScreenshot(wxWindow& window, const char* fileName) {
    const char* directory = std::getenv("SETROVA_SCREENSHOT_DIR");
    if (directory == nullptr)
        return;
    // Lets pending paint events run first, so the picture is not blank.
    PumpEventsFor(kPaintedAfterMs);
    EXPECT_TRUE(SaveWindowPicture(window, std::string(directory) + "/" + fileName)) << fileName;
}

bool WalkToPage(wxWindow& wizard, const char* panel) {
    for (int page = 0; page < kMostPagesWalked && ShownPanel(wizard) != panel; ++page) {
        const char* next = NextButtonOf(ShownPanel(wizard));
        // A page without a table entry, or a Next that cannot be clicked, stops the walk at once
        // with false.
        if (next == nullptr || !ClickButton(wizard, next))
            return false;
    }
    // Also false when all eight clicks are used up without reaching `panel`.
    return ShownPanel(wizard) == panel;
}
