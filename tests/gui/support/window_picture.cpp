#include "tests/gui/support/window_picture.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

// Copies the window's on-screen pixels into a bitmap of its size and saves that bitmap as a PNG.
bool SaveWindowPicture(wxWindow& window, const std::string& path) {
    const wxSize size = window.GetSize();
    wxBitmap picture(size);
    {
        wxWindowDC source(&window);
        wxMemoryDC target(picture);
        if (!target.Blit(0, 0, size.x, size.y, &source, 0, 0))
            return false;
    }
    return picture.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}
