#include "tests/gui/support/wizard_driver.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <string>

#include "tests/gui/support/gui_pump.h"
#include "tests/gui/support/window_picture.h"

namespace {

constexpr int kPaintedAfterMs = 500;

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
    PumpEventsFor(kPaintedAfterMs);
    EXPECT_TRUE(SaveWindowPicture(window, std::string(directory) + "/" + fileName)) << fileName;
}
