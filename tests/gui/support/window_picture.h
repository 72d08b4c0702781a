// A picture of one window as it stands on the (test's own) screen, for the screenshots of the run script.
#ifndef SETROVA_TESTS_GUI_WINDOW_PICTURE_H
#define SETROVA_TESTS_GUI_WINDOW_PICTURE_H

#include <string>

class wxWindow;

// Saves what `window` shows as a PNG file at `path`; false when the picture or the file fails.
bool SaveWindowPicture(wxWindow& window, const std::string& path);

#endif
