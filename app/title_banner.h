// The banner at the top of the program's dialogs: the banner picture, a title line in the brand's blue with
// the title font at (20, 35) and a grey subtitle line with the text font at (20, 60).
#ifndef SETROVA_APP_TITLE_BANNER_H
#define SETROVA_APP_TITLE_BANNER_H

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/string.h>

class wxWindow;

struct TitleBanner {
    wxBitmap picture; // drawn at (0, 0) when it is valid
    wxFont titleFont;
    wxFont textFont;
};

// Paints `banner` with the two (already translated) lines on `panel`; call from the panel's paint handler.
void PaintTitleBanner(wxWindow* panel, const TitleBanner& banner, const wxString& title,
                      const wxString& subtitle);

#endif
