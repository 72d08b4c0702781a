// The device operations of the program: each connects to the device through a server keeper (which asks
// for the password and says why a connection fails or a model is not supported). Setup then shows the
// setup wizard (and after a successful apply the access information), the upgrade its dialog for all the
// chosen devices, access information its dialog, and the restore runs on its worker.
#ifndef SETROVA_APP_KEEPER_OPERATIONS_H
#define SETROVA_APP_KEEPER_OPERATIONS_H

#include <memory>

#include "app/device_operations.h"
#include "app/restore_session.h"

class CKX2AppBase;
class CServerKeeper;

class CKeeperOperations : public IDeviceOperations {
  public:
    // The application gives the controller, the prompter and the keeper's services; it must outlive this
    // object.
    explicit CKeeperOperations(CKX2AppBase& app) : app_(app) {}

    // Each asks for a refresh once the device was connected, except access information, which leaves the
    // search stopped. A connection the user gave up asks for nothing.
    bool Setup(wxWindow* parent, const DeviceRecord& device, bool smartSetup) override;
    bool ShowAccessInformation(wxWindow* parent, const DeviceRecord& device) override;
    bool Upgrade(wxWindow* parent, const std::vector<DeviceRecord>& devices) override;
    void RestoreDefaults(wxWindow* parent, const DeviceRecord& device,
                         std::function<void()> whenFinished) override;
    bool StillRunning() const override { return CRestoreSession::Running() > 0; }

  private:
    // Connects, logs in and loads the device's settings; null when that failed (the keeper's prompts were
    // the report).
    std::unique_ptr<CServerKeeper> ConnectTo(const DeviceRecord& device) const;

    CKX2AppBase& app_;
};

#endif
