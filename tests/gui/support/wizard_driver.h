// Driving the setup wizard's pages from a test as the user would: typing into a box, clicking a check box
// or radio button (its handler told as by a click), and where the wizard stands.
#ifndef SETROVA_TESTS_GUI_SUPPORT_WIZARD_DRIVER_H
#define SETROVA_TESTS_GUI_SUPPORT_WIZARD_DRIVER_H

#include <wx/string.h>

class wxWindow;

// Replaces the text of the text box `name` as typing would, its text handlers told. False without the box.
bool TypeIntoBox(wxWindow& wizard, const char* name, const wxString& text);
// The text of the text box `name`; empty without the box.
wxString BoxText(wxWindow& wizard, const char* name);
// Sets the check box `name` and tells its handler, as a click would. False without the box.
bool ClickCheckBox(wxWindow& wizard, const char* name, bool checked);
// Selects the radio button `name` and tells its handler, as a click would. False without the button.
bool ClickRadio(wxWindow& wizard, const char* name);
// The resource name of the page the wizard shows.
wxString ShownPanel(wxWindow& wizard);
// Presses Next page after page (the questions answered as the prompter answers them) until the page
// `panel` is shown; false when it is not reached within a few pages or a page without Next comes first.
bool WalkToPage(wxWindow& wizard, const char* panel);
// With SETROVA_SCREENSHOT_DIR set, saves a picture of `window` there as `fileName` once it has painted.
void SaveScreenshot(wxWindow& window, const char* fileName);

#endif
