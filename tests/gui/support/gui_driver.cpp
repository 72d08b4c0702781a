/*
 * Helpers that act on dialogs by sending events into their own handlers, and that find a window by
 * its title.
 */
#include "tests/gui/support/gui_driver.h"

#include <wx/button.h>
#include <wx/event.h>
#include <wx/toplevel.h>
#include <wx/xrc/xmlres.h>

bool ClickButton(wxWindow& dialog, const char* name) {
    // The lookup is by resource name and checks the type, so a control of another class also gives
    // false.
    auto* button = XRCCTRL(dialog, name, wxButton);
    if (!button)
        return false;
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    // Unhandled command events travel up to the dialog's handlers.
    button->GetEventHandler()->ProcessEvent(event);
    return true;
}

bool PressKey(wxWindow& dialog, wxWindow* source, int keyCode, int modifiers) {
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = keyCode;
    event.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
    event.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
    event.SetEventObject(source);
    // True when some handler took the key without skipping it.
    return dialog.GetEventHandler()->ProcessEvent(event);
}

wxWindow* ShownWindowTitled(const wxString& title) {
    for (wxWindow* window : wxTopLevelWindows) {
        // Windows being deleted are passed over, so a dialog that has just closed is not found.
        if (window->IsShown() && !window->IsBeingDeleted() && window->GetLabel() == title)
            return window;
    }
    return nullptr;
}
