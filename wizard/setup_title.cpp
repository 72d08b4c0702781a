// The banner of the wizard: the picture with the selected page's title and subtitle.
#include <wx/dcclient.h>
#include <wx/notebook.h>

#include "wizard/setup_dialog.h"
#include "wizard/setup_page_table.h"

void CKX2DlgSetup::OnPaintTitle(wxPaintEvent&) {
    wxPaintDC dc(title_);
    dc.DrawBitmap(banner_, 0, 0);
    if (notebook_ == nullptr || notebook_->GetCurrentPage() == nullptr)
        return;
    const wxString panel = notebook_->GetCurrentPage()->GetName();
    const SetupPageEntry* entry = SetupPageTable_FindPanel(panel.ToStdString(), smart_);
    if (entry == nullptr) {
        // Said once: a message box from within painting would be painted over and asked again.
        if (!unknownPanelTold_) {
            unknownPanelTold_ = true;
            CallAfter([this] { pageContext_.prompter->Show(PromptInformation(N_("Error"), N_("Unknown panel name!"))); });
        }
        return;
    }
    dc.SetTextForeground(wxColour(44, 95, 147));
    dc.SetFont(environment_.titleFont);
    dc.DrawText(wxGetTranslation(entry->title), 20, 35);
    dc.SetTextForeground(wxColour(120, 120, 120));
    dc.SetFont(environment_.textFont);
    dc.DrawText(wxGetTranslation(smart_ ? entry->subtitleSmart : entry->subtitleManual), 20, 60);
}
