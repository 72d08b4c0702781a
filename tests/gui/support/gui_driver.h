// Driving dialogs from a test as the user would: a button pressed, a key typed, a window looked up by its
// title. The events go through the controls' own handlers, exactly as the toolkit delivers them.
#ifndef SETROVA_TESTS_GUI_GUI_DRIVER_H
#define SETROVA_TESTS_GUI_GUI_DRIVER_H

#include <wx/string.h>

class wxWindow;

// Presses the button named `name` (its resource name) in `dialog`; false when there is no such button.
bool ClickButton(wxWindow& dialog, const char* name);
// Types a key with modifiers (wxMOD_SHIFT, wxMOD_CONTROL) as the dialog's key hook sees it, coming from
// `source` (the dialog itself or one of its controls); whether a handler took it without passing it on.
bool PressKey(wxWindow& dialog, wxWindow* source, int keyCode, int modifiers);
// The shown top-level window with this title that is not on its way out, or null.
wxWindow* ShownWindowTitled(const wxString& title);

#endif
