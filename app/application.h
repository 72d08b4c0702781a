// The application object: everything that lives as long as the program. CKX2AppBase holds the
// single-instance guard, the socket service and device-control controller, the PC network keeper with its
// search controller, the device table that discovery fills, and the PC network state the analysis found.
// CKX2App adds the shared fonts and runs the program: initialise, build the main dialog, prepare the PC's
// network, start the search and show the main dialog modally. When that dialog closes the program ends;
// the toolkit's own event loop is never entered.
#ifndef SETROVA_APP_APPLICATION_H
#define SETROVA_APP_APPLICATION_H

#include <wx/app.h>
#include <wx/font.h>
#include <wx/snglinst.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "app/app_options.h"
#include "discovery/device_table.h"
#include "discovery/search_controller.h"
#include "keeper/network_keeper.h"

class CKX2DlgMain;
class IUserPrompter;
class IDeviceOperations;

class CKX2AppBase : public wxApp, public ISearchTarget, public IDeviceTableListener {
  public:
    // Creates the network keeper (which registers the program in the firewall and reads the adapters).
    explicit CKX2AppBase(const AppOptions& options);
    // Releases the controller, then the socket service; deletes the keeper if it still exists.
    ~CKX2AppBase() override;

    // The single-instance check and the library initialisation. 0, or non-zero after the user has been
    // told why the program cannot run.
    virtual int32_t OnInitProgram();

    // The PC network state, copied from the keeper after the analysis.
    uint32_t NetworkType() const { return networkType_; }
    void SetNetworkType(uint32_t type) { networkType_ = type; }
    bool Connected() const { return networkType_ != 0; }
    bool UpnpPortForwarding() const { return upnpPortForwarding_; }
    const NetworkInformation& NetworkInfo() const { return networkInfo_; }

    CDeviceTable& DeviceTable() { return deviceTable_; }
    // Shift+F12 in the main dialog: when set, the brand filter passes every device.
    bool ShowEveryDevice() const { return deviceTable_.ShowEveryDevice(); }
    void ToggleShowEveryDevice() { deviceTable_.SetShowEveryDevice(!deviceTable_.ShowEveryDevice()); }

    // Null when the keeper could not be created, and after the program's end has deleted it.
    CNetworkKeeper* NetworkKeeper() const { return keeper_.get(); }
    // The main search (null without a keeper).
    CSearchController* SearchController() const;
    ServerController* Controller() const { return controller_; }
    // How an upgrade asks for its firmware file (AppOptions).
    const std::function<wxString(wxWindow*)>& FirmwareFileChooser() const { return options_.chooseFirmwareFile; }
    IUserPrompter& Prompter() const { return *prompter_; }
    IDeviceOperations& Operations() const { return *operations_; }
    // What every server keeper the program makes works with: the prompter, the application's waits and
    // the echo probe through the network keeper, keeping the windows painted while the GUI thread waits.
    ServerKeeperServices KeeperServices() const;

    // Where device-added and device-updated events go (the main dialog; null: nowhere).
    void SetEventTarget(wxEvtHandler* target) { eventTarget_ = target; }

    // ISearchTarget: queues the record to the GUI thread, where it is merged into the table.
    void PostDeviceFound(std::unique_ptr<DeviceRecord> record) override;

  protected:
    // IDeviceTableListener: tells the event target.
    void OnDeviceAdded(size_t index) override;
    void OnDeviceUpdated(size_t index) override;

    // Copies the analysis results out of the keeper.
    void ReadNetworkState();
    // Deletes the network keeper, which takes away everything it installed.
    void DeleteNetworkKeeper() { keeper_.reset(); }
    int32_t KeeperCreateResult() const { return keeperCreateResult_; }
    const AppOptions& Options() const { return options_; }

  private:
    void OnDeviceFound(wxThreadEvent& event);
    // Queues a row event with the table index to the event target, if any.
    void PostRowEvent(wxEventType type, size_t index);

    AppOptions options_;
    std::unique_ptr<IUserPrompter> ownPrompter_;
    std::unique_ptr<IDeviceOperations> ownOperations_;
    IUserPrompter* prompter_;
    IDeviceOperations* operations_;
    std::unique_ptr<wxSingleInstanceChecker> instanceChecker_;
    AsyncService* asyncService_ = nullptr;
    ServerController* controller_ = nullptr;
    std::unique_ptr<CNetworkKeeper> keeper_;
    int32_t keeperCreateResult_ = 0;
    CDeviceTable deviceTable_{this};
    wxEvtHandler* eventTarget_ = nullptr;
    uint32_t networkType_ = 0;
    bool upnpPortForwarding_ = false;
    NetworkInformation networkInfo_ = {};
};

class CKX2App : public CKX2AppBase {
  public:
    explicit CKX2App(const AppOptions& options);
    ~CKX2App() override;

    // The base's checks, then the image and resource handlers, the embedded resources and the fonts.
    int32_t OnInitProgram() override;
    // The toolkit's initialisation hook: runs the program when OnInitProgram succeeded; always false, so the
    // toolkit ends as soon as it returns. ExitStatus() tells how the program ended.
    bool CallOnInit() override;
    // The main flow: returns the program's exit status (0 when the main dialog was shown and closed).
    int RunMainFlow();
    int ExitStatus() const { return exitStatus_; }

    const wxFont& TitleFont() const { return *titleFont_; }
    const wxFont& TextFont() const { return *textFont_; }
    CKX2DlgMain* MainDialog() const { return mainDialog_; }

  private:
    // The rest of the main flow once the analysis has run (or could not be started): link-local access,
    // the first search and the main dialog, shown modally. The exit status.
    int ShowMainDialogAfterAnalysis(const std::atomic<uint32_t>& analysisDone);
    int ShowMainDialog();

    std::unique_ptr<wxFont> titleFont_;
    std::unique_ptr<wxFont> textFont_;
    CKX2DlgMain* mainDialog_ = nullptr;
    int exitStatus_ = 1;
};

#endif
