// CKX2DlgUpgrade: the firmware upgrade of one to 16 selected devices of one model, loaded from "dlgUpgrade".
// One notebook page per device shows its MAC and firmware version; the user chooses a firmware file, which
// is checked against the first device (upgrade/firmware_choice.h), and "Start upgrade" hands the devices and
// the file to the dialog's CUpgradeHelper, which runs them all at once behind the progress dialog and tells
// the result. The firmware path is kept whole, however long.
#ifndef SETROVA_APP_UPGRADE_DIALOG_H
#define SETROVA_APP_UPGRADE_DIALOG_H

#include <wx/dialog.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/title_banner.h"
#include "discovery/device_record.h"
#include "upgrade/upgrade_batch.h"

class CUpgradeHelper;
class IUserPrompter;
class wxBookCtrlEvent;
class wxButton;
class wxNotebook;
class wxStaticText;
class wxTextCtrl;

// What the dialog takes from the application that opens it.
struct UpgradeDialogEnvironment {
    IUserPrompter* prompter = nullptr; // required; must outlive the dialog
    TitleBanner banner;                // the fonts of the banner's two lines (the picture is the dialog's)
    // Connects to one device for the run (upgrade::UpgradeBatch_KeeperConnect in the program).
    upgrade::UpgradeConnect connect;
    // Asks the user for the firmware file; an empty path when the user cancelled. Null: the toolkit's file
    // dialog with FirmwareFileWildcard().
    std::function<wxString(wxWindow* parent)> chooseFirmwareFile;
};

// The file dialog's filter: firmware packages and raw images, whichever case their extension is written in.
wxString FirmwareFileWildcard();

class CKX2DlgUpgrade : public wxDialog {
  public:
    // Loads "dlgUpgrade" over `parent`. `derivativeBrand`: the first device is of the derivative brand, so
    // the firmware check compares two characters of the model's second segment instead of four.
    CKX2DlgUpgrade(wxWindow* parent, const UpgradeDialogEnvironment& environment, bool derivativeBrand);
    ~CKX2DlgUpgrade() override;

    // The devices to upgrade, in the main dialog's selection order; before Initialise.
    void SetDevices(std::vector<DeviceRecord> devices);
    // One page per device titled with its address, the first device's MAC, version and model, the path field
    // cleared and disabled, "Start upgrade" disabled. -1 without devices or without the notebook, else 0.
    int32_t Initialise();

    // The firmware version the checks accepted; empty while none is.
    const std::string& SelectedVersion() const { return selectedVersion_; }

  private:
    void FetchControls();
    // Fills page `index` from its device: its MAC, and the new firmware version once the device was
    // upgraded in a run where every connected device succeeded, else the device's name text (which carries
    // its version).
    void ShowDevicePage(size_t index);
    // The file choice and its checks; a refusal leaves no file chosen.
    void SelectFirmware();
    void RefuseFirmware();
    wxString ChooseFirmwareFile();
    void StartUpgrade();
    // The run has ended; `upgraded` tells, by position, the devices that now run the chosen firmware.
    void OnRunFinished(const std::vector<bool>& upgraded);

    void OnPageChanged(wxBookCtrlEvent& event);
    void OnPaintTitle(wxPaintEvent& event);

    UpgradeDialogEnvironment environment_;
    const bool derivativeBrand_;
    std::vector<DeviceRecord> devices_;
    std::string selectedVersion_;
    // By position: the device was upgraded in a run without failures, so its page shows the new version. A
    // device that could not be connected keeps its own.
    std::vector<bool> upgraded_;
    std::string upgradedVersion_;

    wxWindow* titlePanel_ = nullptr;
    wxNotebook* deviceBook_ = nullptr;
    wxStaticText* modelName_ = nullptr;
    wxStaticText* selectedVersionText_ = nullptr;
    wxButton* selectButton_ = nullptr;
    wxTextCtrl* firmwarePath_ = nullptr;
    wxButton* startButton_ = nullptr;
    wxButton* cancelButton_ = nullptr;

    std::unique_ptr<CUpgradeHelper> helper_;
};

#endif
