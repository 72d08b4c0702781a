/*
 * Chooses one of three status texts from the test flags, shows it and hides the others, then
 * re-lays out their parent.
 */
#include "wizard/wireless_status_page.h"

#include <wx/window.h>

#include <string>

void WirelessStatus_Show(wxWindow& dialog, bool testAttempted, bool connected) {
    const char* shown = !testAttempted ? "m_staticTextWirelessNoSelected"
                        : connected    ? "m_staticTextWirelessConnectSuccess"
                                       : "m_staticTextWirelessConnectFailed";
    for (const char* name : {"m_staticTextWirelessConnectSuccess", "m_staticTextWirelessConnectFailed",
                             "m_staticTextWirelessNoSelected"})
        if (wxWindow* text = dialog.FindWindow(name))
            text->Show(std::string(name) == shown);
    // Layout goes through the success text's parent, so it is skipped whenever that text is
    // missing, even if the other two were found.
    if (wxWindow* success = dialog.FindWindow("m_staticTextWirelessConnectSuccess"))
        success->GetParent()->Layout();
}
