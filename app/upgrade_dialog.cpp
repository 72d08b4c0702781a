/*
 * Runs the firmware upgrade dialog. Initialise builds one notebook page per device, SelectFirmware
 * picks a file and checks it against the first device, and StartUpgrade hands the devices and the
 * file to the CUpgradeHelper. OnRunFinished records which devices were upgraded so their pages
 * show the new version. selectedVersion_ holds the accepted version and gates the start button.
 */
#include "app/upgrade_dialog.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "app/device_texts.h"
#include "app/upgrade_helper.h"
#include "prompt/user_prompt.h"
#include "resources/embedded_resources.h"
#include "upgrade/firmware_choice.h"

namespace {

const char* const kNoFirmwareText = N_("(unspecified)");

} // namespace

wxString FirmwareFileWildcard() {
    // The toolkit's patterns are case-sensitive on this system: each extension in both cases.
    return _("PKG files (*.pkg)|*.pkg;*.PKG|BIN files (*.bin)|*.bin;*.BIN");
}

CKX2DlgUpgrade::CKX2DlgUpgrade(wxWindow* parent, const UpgradeDialogEnvironment& environment,
                               bool derivativeBrand)
    : environment_(environment), derivativeBrand_(derivativeBrand) {
    // The dialog is loaded from the XML resources first, because FetchControls looks its controls
    // up by name and the bindings below need them.
    wxXmlResource::Get()->LoadDialog(this, parent, "dlgUpgrade");
    SetIcon(EmbeddedResources_ProgramIcon());
    // environment_ is a copy, so setting its picture does not touch the caller's banner.
    environment_.banner.picture = EmbeddedResources_Bitmap("banner1");
    FetchControls();
    // environment_.prompter is dereferenced here, so it must be set before the dialog is built.
    helper_ = std::make_unique<CUpgradeHelper>(this, *environment_.prompter, environment_.connect);
    titlePanel_->Bind(wxEVT_PAINT, &CKX2DlgUpgrade::OnPaintTitle, this);
    deviceBook_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CKX2DlgUpgrade::OnPageChanged, this);
    selectButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectFirmware(); });
    startButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { StartUpgrade(); });
    cancelButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
}

// The helper goes first: its run (if one is still going) waits for its workers, which report to it.
CKX2DlgUpgrade::~CKX2DlgUpgrade() {
    helper_.reset();
}

void CKX2DlgUpgrade::FetchControls() {
    titlePanel_ = XRCCTRL(*this, "m_bitmapUpgradeTitle", wxWindow);
    deviceBook_ = XRCCTRL(*this, "m_nbUpdateDeviceList", wxNotebook);
    modelName_ = XRCCTRL(*this, "m_staticTextModelName", wxStaticText);
    selectedVersionText_ = XRCCTRL(*this, "m_staticTextSelFirmwareVersion", wxStaticText);
    selectButton_ = XRCCTRL(*this, "m_btnSelectFirmware", wxButton);
    firmwarePath_ = XRCCTRL(*this, "m_textCtrlFirmwarePath", wxTextCtrl);
    startButton_ = XRCCTRL(*this, "m_btnUpgrade", wxButton);
    cancelButton_ = XRCCTRL(*this, "m_btnUpgradeCancel", wxButton);
}

void CKX2DlgUpgrade::SetDevices(std::vector<DeviceRecord> devices) {
    devices_ = std::move(devices);
}

int32_t CKX2DlgUpgrade::Initialise() {
    // Without devices there is no first device for the model text and the firmware check, so the
    // dialog refuses to initialise.
    if (devices_.empty() || deviceBook_ == nullptr)
        return -1;
    for (const DeviceRecord& device : devices_) {
        wxPanel* page = wxXmlResource::Get()->LoadPanel(deviceBook_, "pnlFirmwareInfo");
        // A failed page load returns -1 with the earlier pages already added.
        if (page == nullptr)
            return -1;
        deviceBook_->AddPage(page, DeviceText(device.ipText));
    }
    // Start stays disabled until a firmware file passes the checks.
    startButton_->Disable();
    ShowDevicePage(0);
    modelName_->SetLabel(DeviceModelText(devices_.front()));
    firmwarePath_->Clear();
    firmwarePath_->Disable();
    return 0;
}

void CKX2DlgUpgrade::ShowDevicePage(size_t index) {
    // Both bounds are checked because the page count can fall short of the device count when
    // Initialise stopped early.
    if (index >= devices_.size() || index >= deviceBook_->GetPageCount())
        return;
    wxWindow* page = deviceBook_->GetPage(index);
    XRCCTRL(*page, "m_staticTextMAC", wxStaticText)->SetLabel(DeviceMacText(devices_[index]));
    // The new version is shown only for a position that upgraded_ marks; before any run upgraded_
    // is empty and every page shows the device's name text.
    XRCCTRL(*page, "m_staticTextServerFirmwareVer", wxStaticText)
        ->SetLabel(index < upgraded_.size() && upgraded_[index] ? wxString::FromUTF8(upgradedVersion_)
                                                                : DeviceText(devices_[index].deviceName));
}

void CKX2DlgUpgrade::OnPageChanged(wxBookCtrlEvent& event) {
    // A negative selection means no page, so nothing is refreshed; Skip lets the notebook finish
    // its own page change.
    if (event.GetSelection() >= 0)
        ShowDevicePage(static_cast<size_t>(event.GetSelection()));
    event.Skip();
}

void CKX2DlgUpgrade::OnPaintTitle(wxPaintEvent&) {
    PaintTitleBanner(titlePanel_, environment_.banner, _("Upgrade Firmware"),
                     _("Upgrade the firmware to your device"));
}

wxString CKX2DlgUpgrade::ChooseFirmwareFile() {
    // A chooser set in the environment replaces the toolkit's file dialog.
    if (environment_.chooseFirmwareFile)
        return environment_.chooseFirmwareFile(this);
    wxFileDialog chooser(this, _("Select firmware"), ".", "", FirmwareFileWildcard(),
                         wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    return chooser.ShowModal() == wxID_OK ? chooser.GetPath() : wxString();
}

void CKX2DlgUpgrade::SelectFirmware() {
    const wxString path = ChooseFirmwareFile();
    if (path.empty())
        return;
    // Start is disabled before the checks so a refused file can never be started; only an accepted
    // one enables it again.
    startButton_->Disable();
    firmwarePath_->ChangeValue(path);

    std::string version;
    const upgrade::FirmwareChoice choice = upgrade::CheckFirmwareFile(
        std::string(path.fn_str()), devices_.front().deviceName, derivativeBrand_, &version);
    IUserPrompter& prompter = *environment_.prompter;
    switch (choice) {
    case upgrade::FirmwareChoice::kAccept:
        break;
    // An older firmware is taken only on an explicit yes; any other answer refuses the file.
    case upgrade::FirmwareChoice::kOlderAsk:
        if (prompter.Show(PromptQuestion(upgrade::FirmwareChoice_Caption(choice),
                                         upgrade::FirmwareChoice_Text(choice))) != PromptAnswer::kYes) {
            RefuseFirmware();
            return;
        }
        break;
    // Every other choice is told as an error and the file is refused.
    default:
        prompter.Show(
            PromptError(upgrade::FirmwareChoice_Caption(choice), upgrade::FirmwareChoice_Text(choice)));
        RefuseFirmware();
        return;
    }
    selectedVersion_ = version;
    startButton_->Enable();
    selectedVersionText_->SetLabel(wxString::FromUTF8(version));
}

void CKX2DlgUpgrade::RefuseFirmware() {
    selectedVersion_.clear();
    firmwarePath_->Clear();
    selectedVersionText_->SetLabel(_(kNoFirmwareText));
}

void CKX2DlgUpgrade::StartUpgrade() {
    const std::string path(firmwarePath_->GetValue().fn_str());
    if (path.empty() || selectedVersion_.empty())
        return;
    // The version is copied into the callback, so a file chosen while the run goes on cannot
    // change what the upgraded pages show.
    const std::string version = selectedVersion_;
    helper_->Start(devices_, path, [this, version](const std::vector<bool>& upgraded) {
        upgradedVersion_ = version;
        OnRunFinished(upgraded);
    });
}

void CKX2DlgUpgrade::OnRunFinished(const std::vector<bool>& upgraded) {
    upgraded_ = upgraded;
    // Only the visible page is refreshed now; the others pick up upgraded_ when they are shown.
    const int shown = deviceBook_->GetSelection();
    ShowDevicePage(shown >= 0 ? static_cast<size_t>(shown) : 0);
    cancelButton_->SetLabel(_("Close"));
}
