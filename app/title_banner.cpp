/*
 * Paints a dialog's title banner: the picture when it is valid, then the title and subtitle in
 * fixed colours at fixed offsets.
 */
#include "app/title_banner.h"

#include <wx/dcclient.h>

void PaintTitleBanner(wxWindow* panel, const TitleBanner& banner, const wxString& title,
                      const wxString& subtitle) {
    wxPaintDC dc(panel);
    if (banner.picture.IsOk())
        dc.DrawBitmap(banner.picture, 0, 0);
    // Text is drawn without filling its background, so the picture shows through.
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetFont(banner.titleFont);
    dc.SetTextForeground(wxColour(44, 95, 147));
    dc.DrawText(title, 20, 35);
    dc.SetFont(banner.textFont);
    dc.SetTextForeground(wxColour(120, 120, 120));
    dc.DrawText(subtitle, 20, 60);
}
