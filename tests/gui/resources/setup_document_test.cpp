// The setup document as the wizard's code reads it: every control its pages and key dialogs look up by name,
// with its class, label and starting visibility; the field labels and explanations; the limits and styles
// of the text boxes; the radio groups, check boxes, choices and list the page code relies on.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/gui/resources/resource_test_support.h"

namespace {

// kPanel and kDialog fill the isPanel field of every table row in this file. True marks a
// top-level panel, which LoadedObject loads inside a frame of its own; false marks the two dialogs
// listed at the end of each table.
constexpr bool kPanel = true, kDialog = false;

// Texts the pages show in quotes in their descriptions are compared as they stand.
const ControlCase kSetupControls[] = {
    {"pnlSystem", kPanel, "m_bitmapLeftSide", "wxStaticBitmap", nullptr, Shown::kYes},
    {"pnlSystem", kPanel, "m_textSystem_Hostname", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlSystem", kPanel, "m_textCtrl36", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlSystem", kPanel, "m_textSystem_Password", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlSystem", kPanel, "m_textSystem_ConfirmPwd", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlSystem", kPanel, "m_pnlDateTime", "wxPanel", nullptr, Shown::kYes},
    {"pnlSystem", kPanel, "m_datePickerCtrl", "wxDatePickerCtrl", nullptr, Shown::kYes},
    {"pnlSystem", kPanel, "m_textCtrlTime", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlSystem", kPanel, "m_radioBtnSystem_DateTime_Keep", "wxRadioButton", "Keep current date and time",
     Shown::kYes},
    {"pnlSystem", kPanel, "m_radioBtnSystem_DateTime_Sync", "wxRadioButton", "Synchronize with computer time",
     Shown::kYes},
    {"pnlSystem", kPanel, "m_radioBtnSystem_DateTime_Manual", "wxRadioButton", "Set date and time manually",
     Shown::kYes},
    {"pnlSystem", kPanel, "m_radioBtnSystem_DateTime_Auto", "wxRadioButton",
     "Synchronize to network time server automatically", Shown::kYes},
    {"pnlSystem", kPanel, "m_btnSystem_Cancel", "wxButton", "Cancel", Shown::kYes},
    {"pnlSystem", kPanel, "m_btnSystem_Next", "wxButton", "Next >", Shown::kYes},

    {"pnlNetwork_LAN", kPanel, "m_bitmapLeftSide", "wxStaticBitmap", nullptr, Shown::kYes},
    {"pnlNetwork_LAN", kPanel, "m_chkNetwork_EnableDHCP", "wxCheckBox", "Get IP by DHCP Server automatically",
     Shown::kYes},
    {"pnlNetwork_LAN", kPanel, "m_textCtrlIPAddr", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_LAN", kPanel, "m_textCtrlNetmask", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_LAN", kPanel, "m_textCtrlGateway", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_LAN", kPanel, "m_textCtrlDNS1", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_LAN", kPanel, "m_textCtrlDNS2", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_LAN", kPanel, "m_btnNetwork_LANCancel", "wxButton", "Cancel", Shown::kYes},
    {"pnlNetwork_LAN", kPanel, "m_btnNetwork_LANBack", "wxButton", "< Back", Shown::kYes},
    {"pnlNetwork_LAN", kPanel, "m_btnNetwork_LANNext", "wxButton", "Next >", Shown::kYes},

    {"pnlNetwork_PPPoE", kPanel, "m_bitmapLeftSide", "wxStaticBitmap", nullptr, Shown::kYes},
    {"pnlNetwork_PPPoE", kPanel, "m_textPPPoE_Username", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_PPPoE", kPanel, "m_textPPPoE_Password", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_PPPoE", kPanel, "m_staticTextPPPoETestHint", "wxStaticText", nullptr, Shown::kNo},
    {"pnlNetwork_PPPoE", kPanel, "m_btnNetwork_PPPoETest", "wxButton", "Test", Shown::kNo},
    {"pnlNetwork_PPPoE", kPanel, "m_btnNetwork_PPPoECancel", "wxButton", "Cancel", Shown::kYes},
    {"pnlNetwork_PPPoE", kPanel, "m_btnNetwork_PPPoEBack", "wxButton", "< Back", Shown::kYes},
    {"pnlNetwork_PPPoE", kPanel, "m_btnNetwork_PPPoENext", "wxButton", "Next >", Shown::kYes},

    {"pnlNetwork_UPnP", kPanel, "m_bitmapLeftSide", "wxStaticBitmap", nullptr, Shown::kYes},
    {"pnlNetwork_UPnP", kPanel, "m_staticText62", "wxStaticText", nullptr, Shown::kYes},
    {"pnlNetwork_UPnP", kPanel, "m_staticSupportIGDInfo", "wxStaticText",
     "The wizard has detected that your router supports UPnP port forwarding. You could choose the \"UPnP "
     "port forwarding\" radio button to simplify the setting.",
     Shown::kYes},
    {"pnlNetwork_UPnP", kPanel, "m_staticNotSupportIGDInfo", "wxStaticText",
     "The wizard has detected that your router does not support UPnP port forwarding. Choosing the \"Manual "
     "(Advanced)\" radio button is recommended, and please also remembering to configure the port numbers in "
     "your router if you want to access the device on Internet.",
     Shown::kYes},
    {"pnlNetwork_UPnP", kPanel, "m_radioBtnAutoUPnPPortForwarding", "wxRadioButton", "UPnP port forwarding",
     Shown::kYes},
    {"pnlNetwork_UPnP", kPanel, "m_radioBtnManualUPnPPortForwarding", "wxRadioButton", "Manual (Advanced)",
     Shown::kYes},
    {"pnlNetwork_UPnP", kPanel, "m_pnlManualPortMapping", "wxPanel", nullptr, Shown::kYes},
    {"pnlNetwork_UPnP", kPanel, "m_textCtrlNetwork_UPnP_HTTPPort", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_UPnP", kPanel, "m_textCtrlNetwork_UPnP_RTSPPort", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_UPnP", kPanel, "m_textCtrlNetwork_UPnP_RTPVPort", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_UPnP", kPanel, "m_textCtrlNetwork_UPnP_RTCPVPort", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_UPnP", kPanel, "m_textCtrlNetwork_UPnP_RTPAPort", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_UPnP", kPanel, "m_textCtrlNetwork_UPnP_RTCPAPort", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_UPnP", kPanel, "m_btnNetwork_UPnPCancel", "wxButton", "Cancel", Shown::kYes},
    {"pnlNetwork_UPnP", kPanel, "m_btnNetwork_UPnPBack", "wxButton", "< Back", Shown::kYes},
    {"pnlNetwork_UPnP", kPanel, "m_btnNetwork_UPnPNext", "wxButton", "Next >", Shown::kYes},

    {"pnlNetwork_DDNS", kPanel, "m_bitmapLeftSide", "wxStaticBitmap", nullptr, Shown::kYes},
    {"pnlNetwork_DDNS", kPanel, "m_chkNetwork_EnableDDNS", "wxCheckBox", "Enable DDNS", Shown::kYes},
    {"pnlNetwork_DDNS", kPanel, "m_textCtrlDDNS_HostName", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_DDNS", kPanel, "m_staticTextDomainName", "wxStaticText", ".kavo300.example", Shown::kYes},
    {"pnlNetwork_DDNS", kPanel, "m_textCtrlDDNS_Email", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_DDNS", kPanel, "m_textCtrlDDNS_Password", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_DDNS", kPanel, "m_btnNetwork_DDNSForgetPassword", "wxButton", "Forget Key", Shown::kYes},
    {"pnlNetwork_DDNS", kPanel, "m_textCtrlDDNS_Password2", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_DDNS", kPanel, "m_btnNetwork_DDNSRegister", "wxButton", "Register DDNS", Shown::kYes},
    {"pnlNetwork_DDNS", kPanel, "m_staticTextDDNSHint1", "wxStaticText", nullptr, Shown::kNo},
    {"pnlNetwork_DDNS", kPanel, "m_staticTextDDNSHint2", "wxStaticText", nullptr, Shown::kNo},
    {"pnlNetwork_DDNS", kPanel, "m_btnNetwork_DDNSAdvOpt", "wxButton", "Advanced Settings", Shown::kYes},
    {"pnlNetwork_DDNS", kPanel, "m_pnlAdvSetting", "wxPanel", nullptr, Shown::kYes},
    {"pnlNetwork_DDNS", kPanel, "m_radioBtnDDNS_ProviderKavo300", "wxRadioButton", "kavo300.example",
     Shown::kYes},
    {"pnlNetwork_DDNS", kPanel, "m_radioBtnDDNS_ProviderCustom", "wxRadioButton", "Custom DDNS server",
     Shown::kYes},
    {"pnlNetwork_DDNS", kPanel, "m_textCtrlDDNS_ServerName", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_DDNS", kPanel, "m_textCtrlDDNS_DomainName", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_DDNS", kPanel, "m_btnNetwork_DDNSCancel", "wxButton", "Cancel", Shown::kYes},
    {"pnlNetwork_DDNS", kPanel, "m_btnNetwork_DDNSBack", "wxButton", "< Back", Shown::kYes},
    {"pnlNetwork_DDNS", kPanel, "m_btnNetwork_DDNSNext", "wxButton", "Next >", Shown::kYes},

    {"pnlNetwork_Wireless", kPanel, "m_bitmapLeftSide", "wxStaticBitmap", nullptr, Shown::kYes},
    {"pnlNetwork_Wireless", kPanel, "m_listCtrlSiteList", "wxListCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_Wireless", kPanel, "m_btnNetwork_WirelessSiteSurvey", "wxButton", "Refresh", Shown::kYes},
    {"pnlNetwork_Wireless", kPanel, "m_btnNetwork_WirelessCancel", "wxButton", "Cancel", Shown::kYes},
    {"pnlNetwork_Wireless", kPanel, "m_btnNetwork_WirelessBack", "wxButton", "< Back", Shown::kYes},
    {"pnlNetwork_Wireless", kPanel, "m_btnNetwork_WirelessNext", "wxButton", "Next >", Shown::kYes},

    {"pnlNetwork_WirelessUnplug", kPanel, "m_bitmapLeftSide", "wxStaticBitmap", nullptr, Shown::kYes},
    {"pnlNetwork_WirelessUnplug", kPanel, "m_bitmapUnplug", "wxStaticBitmap", nullptr, Shown::kYes},
    {"pnlNetwork_WirelessUnplug", kPanel, "m_staticTextWirelessConnectSuccess", "wxStaticText", nullptr,
     Shown::kYes},
    {"pnlNetwork_WirelessUnplug", kPanel, "m_staticTextWirelessConnectFailed", "wxStaticText", nullptr,
     Shown::kNo},
    {"pnlNetwork_WirelessUnplug", kPanel, "m_staticTextWirelessNoSelected", "wxStaticText", nullptr, Shown::kNo},
    {"pnlNetwork_WirelessUnplug", kPanel, "m_btnNetwork_WirelessUnplugCancel", "wxButton", "Cancel", Shown::kYes},
    {"pnlNetwork_WirelessUnplug", kPanel, "m_btnNetwork_WirelessUnplugBack", "wxButton", "< Back", Shown::kYes},
    {"pnlNetwork_WirelessUnplug", kPanel, "m_btnNetwork_WirelessUnplugNext", "wxButton", "Next >", Shown::kYes},

    {"pnlNetwork_WirelessClassic", kPanel, "m_bitmapLeftSide", "wxStaticBitmap", nullptr, Shown::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_textCtrlSSID", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_choiceWirelessMode", "wxChoice", nullptr, Shown::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_choiceChannel", "wxChoice", nullptr, Shown::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_choiceEncrypt", "wxChoice", nullptr, Shown::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_pnlWEP", "wxPanel", nullptr, Shown::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_choiceAuthMode", "wxChoice", nullptr, Shown::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_choiceKeyLength", "wxChoice", nullptr, Shown::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_choiceKeyFormat", "wxChoice", nullptr, Shown::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_radioBtnKey1", "wxRadioButton", nullptr, Shown::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_radioBtnKey2", "wxRadioButton", nullptr, Shown::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_radioBtnKey3", "wxRadioButton", nullptr, Shown::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_radioBtnKey4", "wxRadioButton", nullptr, Shown::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_textCtrlKey1", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_textCtrlKey2", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_textCtrlKey3", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_textCtrlKey4", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_pnlWPA", "wxPanel", nullptr, Shown::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_textCtrlPreSharedKey", "wxTextCtrl", nullptr, Shown::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_staticText661", "wxStaticText", nullptr, Shown::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_choiceAlgorithm", "wxChoice", nullptr, Shown::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_btnNetwork_WirelessClassicCancel", "wxButton", "Cancel",
     Shown::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_btnNetwork_WirelessClassicBack", "wxButton", "< Back",
     Shown::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_btnNetwork_WirelessClassicNext", "wxButton", "Next >",
     Shown::kYes},

    {"pnlApply", kPanel, "m_bitmapLeftSide", "wxStaticBitmap", nullptr, Shown::kYes},
    {"pnlApply", kPanel, "m_staticTextApply_Info1", "wxStaticText", nullptr, Shown::kYes},
    {"pnlApply", kPanel, "m_bitmapApply_System", "wxStaticBitmap", nullptr, Shown::kYes},
    {"pnlApply", kPanel, "m_staticTextApply_System", "wxStaticText", "System", Shown::kYes},
    {"pnlApply", kPanel, "m_bitmapApply_PPPoE", "wxStaticBitmap", nullptr, Shown::kYes},
    {"pnlApply", kPanel, "m_staticTextApply_PPPoE", "wxStaticText", nullptr, Shown::kYes},
    {"pnlApply", kPanel, "m_bitmapApply_Network", "wxStaticBitmap", nullptr, Shown::kYes},
    {"pnlApply", kPanel, "m_staticTextApply_Network", "wxStaticText", nullptr, Shown::kYes},
    {"pnlApply", kPanel, "m_bitmapApply_UPnP", "wxStaticBitmap", nullptr, Shown::kYes},
    {"pnlApply", kPanel, "m_staticTextApply_UPnP", "wxStaticText", nullptr, Shown::kYes},
    {"pnlApply", kPanel, "m_bitmapApply_DDNS", "wxStaticBitmap", nullptr, Shown::kYes},
    {"pnlApply", kPanel, "m_staticTextApply_DDNS", "wxStaticText", nullptr, Shown::kYes},
    {"pnlApply", kPanel, "m_bitmapApply_Wireless", "wxStaticBitmap", nullptr, Shown::kYes},
    {"pnlApply", kPanel, "m_staticTextApply_Wireless", "wxStaticText", nullptr, Shown::kYes},
    {"pnlApply", kPanel, "m_btnNetwork_ApplyCancel", "wxButton", "Cancel", Shown::kYes},
    {"pnlApply", kPanel, "m_btnNetwork_ApplyBack", "wxButton", "< Back", Shown::kYes},
    {"pnlApply", kPanel, "m_btnNetwork_ApplyApply", "wxButton", "Apply", Shown::kYes},

    {"dlgNetwork_WEP2", kDialog, "m_textCtrlKey1", "wxTextCtrl", nullptr, Shown::kYes},
    {"dlgNetwork_WEP2", kDialog, "m_btnOK", "wxButton", "OK", Shown::kYes},
    {"dlgNetwork_WEP2", kDialog, "m_btnCancel", "wxButton", "Cancel", Shown::kYes},
    {"dlgNetwork_WPA", kDialog, "m_textCtrlPreSharedKey", "wxTextCtrl", nullptr, Shown::kYes},
    {"dlgNetwork_WPA", kDialog, "m_btnPresharedKeyOK", "wxButton", "OK", Shown::kYes},
    {"dlgNetwork_WPA", kDialog, "m_btnPresharedKeyCancel", "wxButton", "Cancel", Shown::kYes},
};

// Each row of kSetupControls becomes one ControlTest case named by ControlCaseName, so the class,
// label and starting-visibility checks shared by every document's table run once per row here. A
// toolkit warning logged while a row's object loads fails that row.
INSTANTIATE_TEST_SUITE_P(SetupDocument, ControlTest, testing::ValuesIn(kSetupControls), ControlCaseName);

// --- The field labels and explanations, wherever they stand in the object ------------------------------

struct TextCase {
    // The top-level object to load. Rows carry no control name, because the text may stand on any
    // window of the object, including a static box title.
    const char* object;
    // Passed straight to LoadedObject, as in the control table.
    bool isPanel;
    // UTF-8, converted with wxString::FromUTF8 before use. Both this text and each window's label
    // go through ReadableText, so a static text the toolkit has wrapped onto several lines still
    // matches its one-line form here.
    const char* text;
};

// Several rows may name the same object; each row loads that object afresh, so a failure in one
// row never affects another.
const TextCase kSetupTexts[] = {
    {"pnlSystem", kPanel,
     "For security consideration, you can assign the hostname and administrator password for your device. "
     "Anyone who does not have correct password cannot access the device. If you forget your administrator "
     "password, your device must be restored to default settings."},
    {"pnlSystem", kPanel, "Hostname:"},
    {"pnlSystem", kPanel, "User name:"},
    {"pnlSystem", kPanel, "Password:"},
    {"pnlSystem", kPanel, "Confirm password:"},
    {"pnlSystem", kPanel, "Date/Time setup"},
    {"pnlSystem", kPanel, "Date:"},
    {"pnlSystem", kPanel, "Time:"},
    {"pnlSystem", kPanel, "(hh:mm:ss)"},
    {"pnlNetwork_LAN", kPanel, "IP address:"},
    {"pnlNetwork_LAN", kPanel, "Subnet mask:"},
    {"pnlNetwork_LAN", kPanel, "Default gateway:"},
    {"pnlNetwork_LAN", kPanel, "Primary DNS server:"},
    {"pnlNetwork_LAN", kPanel, "Secondary DNS server:"},
    {"pnlNetwork_PPPoE", kPanel, "PPPoE username:"},
    {"pnlNetwork_PPPoE", kPanel, "PPPoE password:"},
    {"pnlNetwork_PPPoE", kPanel,
     "Please enter the username and password provided by your ISP (Internet Service Provider) to connect to "
     "Internet by PPPoE."},
    {"pnlNetwork_UPnP", kPanel, "Manual port mapping"},
    {"pnlNetwork_UPnP", kPanel, "HTTP port:"},
    {"pnlNetwork_UPnP", kPanel, "RTSP port:"},
    {"pnlNetwork_UPnP", kPanel, "RTP video port:"},
    {"pnlNetwork_UPnP", kPanel, "RTCP video port:"},
    {"pnlNetwork_UPnP", kPanel, "RTP audio port:"},
    {"pnlNetwork_UPnP", kPanel, "RTCP audio port:"},
    {"pnlNetwork_DDNS", kPanel, "Registration Information"},
    {"pnlNetwork_DDNS", kPanel, "Host name:"},
    {"pnlNetwork_DDNS", kPanel, "E-mail address:"},
    {"pnlNetwork_DDNS", kPanel, "Key:"},
    {"pnlNetwork_DDNS", kPanel, "Confirm key:"},
    {"pnlNetwork_DDNS", kPanel, "Service Provider"},
    {"pnlNetwork_DDNS", kPanel, "Server name/address:"},
    {"pnlNetwork_DDNS", kPanel, "Domain name:"},
    {"pnlNetwork_DDNS", kPanel,
     "* Use custom server only when you are told to do so. Please contact your retailer for more details."},
    {"dlgNetwork_WEP2", kDialog, "Network key:"},
    {"dlgNetwork_WPA", kDialog, "Pre-shared key:"},
};

// googletest finds this overload by argument-dependent lookup, because it shares the anonymous
// namespace with TextCase. Without it, a failing or listed case would be printed as raw bytes
// instead of object and text.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.object << ": " << c.text;
}

// Whether `window` or a window inside it reads `text` (a static box's label counts).
bool ShowsText(wxWindow* window, const wxString& text) {
    // The window's own label is tested before its children, which is how static box titles such as
    // "Date/Time setup" are found. The label is normalised here, so callers pass an already
    // normalised `text`.
    if (ReadableText(window->GetLabel()) == text)
        return true;
    // Depth-first walk over the whole tree below `window`, including controls nested in inner
    // panels and static boxes.
    for (wxWindow* child : window->GetChildren()) {
        // The first match anywhere ends the search; later windows with the same text are never
        // visited.
        if (ShowsText(child, text))
            return true;
    }
    // Reached only after the window and every descendant failed to match; a leaf window with
    // another label ends here at once.
    return false;
}

// Inherits EmbeddedResourcesTest, so each text case starts with handlers initialised, an empty
// working folder and registration done, and fails on any logged warning or error.
class SetupTextTest : public EmbeddedResourcesTest, public testing::WithParamInterface<TextCase> {};

// Example: the row {"pnlSystem", kPanel, "Hostname:"} loads pnlSystem and passes if any window in
// its tree has the label "Hostname:".
TEST_P(SetupTextTest, IsShownSomewhereInItsObject) {
    // The loaded object, and the frame around a panel, are destroyed when `loaded` leaves scope at
    // the end of the test.
    LoadedObject loaded(GetParam().object, GetParam().isPanel);
    // ASSERT stops the test here, so ShowsText is never handed a null window.
    ASSERT_NE(loaded.Get(), nullptr);
    // The expected text is normalised too, so a row written with a double blank still matches a
    // label holding a single one: "a  b" and "a b" both become "a b".
    EXPECT_TRUE(ShowsText(loaded.Get(), ReadableText(wxString::FromUTF8(GetParam().text))))
        << "no window of " << GetParam().object << " reads \"" << GetParam().text << "\"";
}

// No name generator is given, so the cases are numbered by their position in kSetupTexts (…/0,
// …/1, …). The PrintTo above shows which object and text a number stands for.
INSTANTIATE_TEST_SUITE_P(SetupDocument, SetupTextTest, testing::ValuesIn(kSetupTexts));

// --- Text boxes: input limit, masking, read-only and enabled state -------------------------------------

enum class Masked { kNo, kYes };
enum class Editable { kYes, kReadOnly, kDisabled };

// One text box per row. The object and control pair is unique in the table, which the name
// generator below relies on.
struct TextBoxCase {
    const char* object;
    bool isPanel;
    const char* control;
    // Any nonzero value is checked exactly: a text of that length must go in whole, and one more
    // character must be refused.
    unsigned maxLength; // 0: no limit in the document
    // Read back from the wxTE_PASSWORD style flag.
    Masked masked;
    // See Editable for how each state maps to IsEditable and IsEnabled.
    Editable editable;
};

// The key boxes of the two dialogs carry the same limits as the matching boxes of the classic
// wireless page, 26 and 63.
const TextBoxCase kSetupTextBoxes[] = {
    {"pnlSystem", kPanel, "m_textSystem_Hostname", 60, Masked::kNo, Editable::kYes},
    {"pnlSystem", kPanel, "m_textCtrl36", 0, Masked::kNo, Editable::kDisabled},
    {"pnlSystem", kPanel, "m_textSystem_Password", 14, Masked::kYes, Editable::kYes},
    {"pnlSystem", kPanel, "m_textSystem_ConfirmPwd", 14, Masked::kYes, Editable::kYes},
    {"pnlSystem", kPanel, "m_textCtrlTime", 8, Masked::kNo, Editable::kYes},
    {"pnlNetwork_LAN", kPanel, "m_textCtrlIPAddr", 15, Masked::kNo, Editable::kYes},
    {"pnlNetwork_LAN", kPanel, "m_textCtrlNetmask", 15, Masked::kNo, Editable::kYes},
    {"pnlNetwork_LAN", kPanel, "m_textCtrlGateway", 15, Masked::kNo, Editable::kYes},
    {"pnlNetwork_LAN", kPanel, "m_textCtrlDNS1", 15, Masked::kNo, Editable::kYes},
    {"pnlNetwork_LAN", kPanel, "m_textCtrlDNS2", 15, Masked::kNo, Editable::kYes},
    {"pnlNetwork_PPPoE", kPanel, "m_textPPPoE_Username", 32, Masked::kNo, Editable::kYes},
    {"pnlNetwork_PPPoE", kPanel, "m_textPPPoE_Password", 32, Masked::kYes, Editable::kYes},
    {"pnlNetwork_UPnP", kPanel, "m_textCtrlNetwork_UPnP_HTTPPort", 5, Masked::kNo, Editable::kYes},
    {"pnlNetwork_UPnP", kPanel, "m_textCtrlNetwork_UPnP_RTSPPort", 5, Masked::kNo, Editable::kYes},
    {"pnlNetwork_UPnP", kPanel, "m_textCtrlNetwork_UPnP_RTPVPort", 5, Masked::kNo, Editable::kYes},
    {"pnlNetwork_UPnP", kPanel, "m_textCtrlNetwork_UPnP_RTCPVPort", 5, Masked::kNo, Editable::kReadOnly},
    {"pnlNetwork_UPnP", kPanel, "m_textCtrlNetwork_UPnP_RTPAPort", 5, Masked::kNo, Editable::kYes},
    {"pnlNetwork_UPnP", kPanel, "m_textCtrlNetwork_UPnP_RTCPAPort", 5, Masked::kNo, Editable::kReadOnly},
    {"pnlNetwork_DDNS", kPanel, "m_textCtrlDDNS_HostName", 128, Masked::kNo, Editable::kYes},
    {"pnlNetwork_DDNS", kPanel, "m_textCtrlDDNS_Email", 64, Masked::kNo, Editable::kYes},
    {"pnlNetwork_DDNS", kPanel, "m_textCtrlDDNS_Password", 64, Masked::kYes, Editable::kYes},
    {"pnlNetwork_DDNS", kPanel, "m_textCtrlDDNS_Password2", 64, Masked::kYes, Editable::kYes},
    {"pnlNetwork_DDNS", kPanel, "m_textCtrlDDNS_ServerName", 128, Masked::kNo, Editable::kYes},
    {"pnlNetwork_DDNS", kPanel, "m_textCtrlDDNS_DomainName", 128, Masked::kNo, Editable::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_textCtrlSSID", 32, Masked::kNo, Editable::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_textCtrlKey1", 26, Masked::kNo, Editable::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_textCtrlKey2", 26, Masked::kNo, Editable::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_textCtrlKey3", 26, Masked::kNo, Editable::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_textCtrlKey4", 26, Masked::kNo, Editable::kYes},
    {"pnlNetwork_WirelessClassic", kPanel, "m_textCtrlPreSharedKey", 63, Masked::kNo, Editable::kYes},
    {"dlgNetwork_WEP2", kDialog, "m_textCtrlKey1", 26, Masked::kNo, Editable::kYes},
    {"dlgNetwork_WPA", kDialog, "m_textCtrlPreSharedKey", 63, Masked::kNo, Editable::kYes},
};

// Prints the same object and control pair that the name generator below joins with an underscore.
void PrintTo(const TextBoxCase& c, std::ostream* out) {
    *out << c.object << "/" << c.control;
}

// Gets the same start-up, folder and warning checks as every other fixture in this file.
class SetupTextBoxTest : public EmbeddedResourcesTest, public testing::WithParamInterface<TextBoxCase> {};

// The limit is read back the way the user meets it: a text of the limit's length goes in whole, and one
// character more is refused.
TEST_P(SetupTextBoxTest, HasItsLimitMaskAndState) {
    // A reference into kSetupTextBoxes, which lives for the whole run.
    const TextBoxCase& c = GetParam();
    LoadedObject loaded(c.object, c.isPanel);
    // dynamic_cast yields null both when no window has that name and when the window is not a
    // wxTextCtrl. The ASSERT below covers both cases.
    auto* box = dynamic_cast<wxTextCtrl*>(loaded.Find(c.control));
    ASSERT_NE(box, nullptr);
    // Masking is read from the style bit the box was created with, not from its displayed
    // characters.
    EXPECT_EQ(box->HasFlag(wxTE_PASSWORD), c.masked == Masked::kYes);
    // Only kReadOnly expects a non-editable box; a disabled box must still report itself as
    // editable.
    EXPECT_EQ(box->IsEditable(), c.editable != Editable::kReadOnly);
    EXPECT_EQ(box->IsEnabled(), c.editable != Editable::kDisabled);
    // With no limit in the document, 200 characters are used as a probe. For maxLength 0, 200
    // sevens go in and 201 characters are expected after the append.
    const std::size_t length = c.maxLength ? c.maxLength : 200;
    // ChangeValue sets the text without sending a text-changed event.
    box->ChangeValue(wxString(wxUniChar('7'), length));
    // The one extra character. With limit 15, the box must still hold exactly 15 sevens and no
    // "8".
    box->AppendText("8");
    // Read once, then compared in whichever branch applies.
    const wxString kept = box->GetValue();
    // For a limit of 5, the expected text is "77777". Any shorter or longer text fails with the
    // message below.
    if (c.maxLength)
        EXPECT_EQ(kept, wxString(wxUniChar('7'), length)) << "the box does not hold exactly its limit";
    else
        EXPECT_EQ(kept.length(), length + 1) << "the box has a limit the document does not give it";
}

// Joins object and control, for example "pnlSystem_m_textSystem_Hostname". googletest requires
// parameter names that are unique and made only of letters, digits and underscores, which these
// pairs satisfy.
INSTANTIATE_TEST_SUITE_P(SetupDocument, SetupTextBoxTest, testing::ValuesIn(kSetupTextBoxes),
                         [](const testing::TestParamInfo<TextBoxCase>& info) {
                             // Builds the name from the row's own fields, so reordering the table
                             // does not rename any case.
                             return std::string(info.param.object) + "_" + info.param.control;
                         });

// --- Details the page code relies on -------------------------------------------------------------------

// Whether `window` lies inside `ancestor` (controls of a static box sizer are children of its box).
bool IsInside(const wxWindow* window, const wxWindow* ancestor) {
    // The walk starts at the parent, so a window never counts as inside itself. A null window
    // gives false, and so does a null ancestor, because the loop ends when the parent becomes
    // null.
    for (const wxWindow* up = window ? window->GetParent() : nullptr; up; up = up->GetParent()) {
        // Compared by pointer identity, not by name.
        if (up == ancestor)
            return true;
    }
    // A control that is missing, or that sits outside `ancestor`, ends here, so the calling EXPECT
    // fails instead of crashing.
    return false;
}

// Fixture for tests that check several controls of one object together.
class SetupDocumentTest : public EmbeddedResourcesTest {
  protected:
    // Looks up `name` in the loaded object and casts the window to the class the page code uses.
    template <typename Control> Control* Find(const LoadedObject& loaded, const char* name) {
        auto* control = dynamic_cast<Control*>(loaded.Find(name));
        // EXPECT rather than ASSERT, because googletest's ASSERT macros only work in functions
        // returning void. Callers therefore ASSERT on the returned pointer themselves.
        EXPECT_NE(control, nullptr) << name;
        // Null when the control is missing or of another class; the failure message names the
        // control.
        return control;
    }
};

TEST_F(SetupDocumentTest, SystemPageShowsTheFixedUserNameAndKeepsTheDeviceClockByDefault) {
    LoadedObject page("pnlSystem", kPanel);
    // The same box the text box table expects to be disabled.
    auto* user = Find<wxTextCtrl>(page, "m_textCtrl36");
    auto* keep = Find<wxRadioButton>(page, "m_radioBtnSystem_DateTime_Keep");
    auto* picker = Find<wxDatePickerCtrl>(page, "m_datePickerCtrl");
    // Stops the test before any null pointer is dereferenced.
    ASSERT_TRUE(user && keep && picker);
    // The value comes from the document itself, since the box is disabled and cannot be typed
    // into.
    EXPECT_EQ(user->GetValue(), "root");
    // Keep is the only one of the four date-and-time radios that starts checked.
    EXPECT_TRUE(keep->GetValue());
    // Every other radio of the group must start unchecked.
    for (const char* other : {"m_radioBtnSystem_DateTime_Sync", "m_radioBtnSystem_DateTime_Manual",
                              "m_radioBtnSystem_DateTime_Auto"}) {
        auto* radio = Find<wxRadioButton>(page, other);
        // An ASSERT inside the loop ends the whole test at the first missing radio.
        ASSERT_NE(radio, nullptr);
        EXPECT_FALSE(radio->GetValue()) << other;
    }
    // Both picker styles are set in the document; the test reads them back as style flags.
    EXPECT_TRUE(picker->HasFlag(wxDP_DROPDOWN));
    EXPECT_TRUE(picker->HasFlag(wxDP_SHOWCENTURY));
    // The date and time part is the panel the wizard hides in smart mode: the picker must be inside it.
    EXPECT_TRUE(IsInside(picker, page.Find("m_pnlDateTime")));
}

// The two port-forwarding buttons form a group of their own: GTK cannot uncheck a stand-alone radio button
// (it starts checked and stays so), so choosing one must uncheck the other through the group.
TEST_F(SetupDocumentTest, PortForwardingRadioButtonsAreAGroupOfTwo) {
    // Loaded alone, so no other page's radio buttons can join the group.
    LoadedObject page("pnlNetwork_UPnP", kPanel);
    auto* automatic = Find<wxRadioButton>(page, "m_radioBtnAutoUPnPPortForwarding");
    auto* manual = Find<wxRadioButton>(page, "m_radioBtnManualUPnPPortForwarding");
    ASSERT_TRUE(automatic && manual);
    // wxRB_GROUP on the first button starts a new group. Without it, the button would join the
    // group of the radio buttons before it in the page.
    EXPECT_TRUE(automatic->HasFlag(wxRB_GROUP));
    // Checking the second button must uncheck the first through the group.
    manual->SetValue(true);
    EXPECT_FALSE(automatic->GetValue());
    // And the reverse, so the group works in both directions.
    automatic->SetValue(true);
    EXPECT_FALSE(manual->GetValue());
}

TEST_F(SetupDocumentTest, DdnsPageStartsEnabledWithTheMakerService) {
    LoadedObject page("pnlNetwork_DDNS", kPanel);
    auto* enable = Find<wxCheckBox>(page, "m_chkNetwork_EnableDDNS");
    auto* maker = Find<wxRadioButton>(page, "m_radioBtnDDNS_ProviderKavo300");
    auto* custom = Find<wxRadioButton>(page, "m_radioBtnDDNS_ProviderCustom");
    ASSERT_TRUE(enable && maker && custom);
    // The enable check box starts checked.
    EXPECT_TRUE(enable->IsChecked());
    // The first provider radio starts checked and the custom one unchecked.
    EXPECT_TRUE(maker->GetValue());
    EXPECT_FALSE(custom->GetValue());
    // Both provider radios sit in the advanced panel, which the code opens and closes as one.
    EXPECT_TRUE(IsInside(maker, page.Find("m_pnlAdvSetting")));
    // Same check for the custom server radio.
    EXPECT_TRUE(IsInside(custom, page.Find("m_pnlAdvSetting")));
}

TEST_F(SetupDocumentTest, LanPageStartsWithDhcpUnchecked) {
    // Loaded on its own page object, separate from the other network pages.
    LoadedObject page("pnlNetwork_LAN", kPanel);
    auto* dhcp = Find<wxCheckBox>(page, "m_chkNetwork_EnableDHCP");
    ASSERT_NE(dhcp, nullptr);
    // DHCP starts unchecked.
    EXPECT_FALSE(dhcp->IsChecked());
}

// The rules of the classic page compare the choices' texts, so the items must be exactly these.
struct ChoiceCase {
    // Name of a wxChoice on the classic wireless page.
    const char* control;
    // The expected items in order. They are wxString, so they compare directly with the toolkit's
    // strings.
    std::vector<wxString> items;
};

// Each choice is checked for its exact items and a starting selection of 0; the channel choice is
// checked to start empty.
TEST_F(SetupDocumentTest, ClassicWirelessChoicesHoldTheirItemsWithTheFirstSelected) {
    LoadedObject page("pnlNetwork_WirelessClassic", kPanel);
    // Six choices, each with its items in display order.
    const ChoiceCase choices[] = {
        {"m_choiceWirelessMode", {"Infrastructure", "Ad-Hoc"}},
        {"m_choiceEncrypt", {"None", "WEP", "WPA-PSK"}},
        {"m_choiceAuthMode", {"Open", "Shared", "Auto"}},
        {"m_choiceKeyLength", {"64bits", "128bits"}},
        {"m_choiceKeyFormat", {"HEX", "ASCII"}},
        {"m_choiceAlgorithm", {"TKIP", "AES"}},
    };
    // Every choice is checked against its row, one after another.
    for (const ChoiceCase& c : choices) {
        // Adds the control name to every failure inside this iteration.
        SCOPED_TRACE(c.control);
        auto* choice = Find<wxChoice>(page, c.control);
        // An ASSERT inside the loop ends the whole test at the first missing choice, so later
        // choices go unchecked.
        ASSERT_NE(choice, nullptr);
        // GetStrings returns the items as a wxArrayString.
        const wxArrayString items = choice->GetStrings();
        // Converted to a vector, so the order and the count are compared as well as the texts.
        EXPECT_EQ(std::vector<wxString>(items.begin(), items.end()), c.items);
        // Index 0, the first item, must be selected.
        EXPECT_EQ(choice->GetSelection(), 0);
    }
    // The channel choice is the only one expected to hold no items.
    auto* channel = Find<wxChoice>(page, "m_choiceChannel");
    ASSERT_NE(channel, nullptr);
    // IsEmpty is true when the choice has zero items.
    EXPECT_TRUE(channel->IsEmpty()) << "the channels come from the device's range";
}

// The key controls of the classic page live in the panel that the encryption choice shows.
TEST_F(SetupDocumentTest, ClassicWirelessKeysSitInTheirEncryptionPanels) {
    LoadedObject page("pnlNetwork_WirelessClassic", kPanel);
    // The panel that holds the WEP key controls.
    wxWindow* wep = page.Find("m_pnlWEP");
    // The panel that holds the WPA key controls.
    wxWindow* wpa = page.Find("m_pnlWPA");
    // Both panels must exist before anything is checked against them.
    ASSERT_TRUE(wep && wpa);
    // Eleven WEP controls. A missing control yields null from page.Find and therefore fails its
    // IsInside check.
    for (const char* name : {"m_choiceAuthMode", "m_choiceKeyLength", "m_choiceKeyFormat", "m_radioBtnKey1",
                             "m_radioBtnKey2", "m_radioBtnKey3", "m_radioBtnKey4", "m_textCtrlKey1",
                             "m_textCtrlKey2", "m_textCtrlKey3", "m_textCtrlKey4"})
        EXPECT_TRUE(IsInside(page.Find(name), wep)) << name;
    // Three WPA controls, checked the same way.
    for (const char* name : {"m_textCtrlPreSharedKey", "m_staticText661", "m_choiceAlgorithm"})
        EXPECT_TRUE(IsInside(page.Find(name), wpa)) << name;
    // Key 1 is looked up again with a cast, because its checked state is read next.
    auto* first = Find<wxRadioButton>(page, "m_radioBtnKey1");
    ASSERT_NE(first, nullptr);
    // Of the four key radios, only key 1 is checked here.
    EXPECT_TRUE(first->GetValue()) << "key 1 is the default key";
}

TEST_F(SetupDocumentTest, SiteListIsASingleSelectionReportWithoutPresetColumns) {
    // The site list is loaded on its own page.
    LoadedObject page("pnlNetwork_Wireless", kPanel);
    auto* list = Find<wxListCtrl>(page, "m_listCtrlSiteList");
    ASSERT_NE(list, nullptr);
    // True when the list was created in report style.
    EXPECT_TRUE(list->InReportView());
    // Only one row can be selected at a time.
    EXPECT_TRUE(list->HasFlag(wxLC_SINGLE_SEL));
    // Zero columns in the document.
    EXPECT_EQ(list->GetColumnCount(), 0) << "the page creates its nine columns when the list has none";
}

} // namespace
