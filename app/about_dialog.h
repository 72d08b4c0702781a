// CDlg_CustomAbout: the About box, the one dialog built in code rather than loaded from a resource document.
// The program's picture, its name and version, the rights line and a link to the maker's web site.
#ifndef SETROVA_APP_ABOUT_DIALOG_H
#define SETROVA_APP_ABOUT_DIALOG_H

#include <wx/dialog.h>

class wxHyperlinkEvent;

class CDlg_CustomAbout : public wxDialog {
  public:
    CDlg_CustomAbout(wxWindow* parent, wxWindowID id, const wxString& title);

  private:
    // Opens the link with the user's browser (Platform_OpenUrl) rather than the toolkit's own launcher.
    void OnLinkClicked(wxHyperlinkEvent& event);
};

#endif
