// The operations the main dialog starts on the chosen devices once it has checked the selection and asked
// its questions: each connects to the device through a server keeper and runs its own dialog or worker.
// The main dialog stops the search before calling one and refreshes afterwards where the operation asks
// for it. Runs on the GUI thread; modal until the operation is over, except the restore, whose worker
// runs on while its progress dialog keeps the user from starting anything else.
#ifndef SETROVA_APP_DEVICE_OPERATIONS_H
#define SETROVA_APP_DEVICE_OPERATIONS_H

#include <functional>
#include <vector>

#include "discovery/device_record.h"

class wxWindow;

class IDeviceOperations {
  public:
    virtual ~IDeviceOperations() = default;

    // Each returns true when the device list is to be refreshed afterwards.
    virtual bool Setup(wxWindow* parent, const DeviceRecord& device, bool smartSetup) = 0;
    virtual bool ShowAccessInformation(wxWindow* parent, const DeviceRecord& device) = 0;
    // `devices`: 1 to 16 devices of one model, in list order.
    virtual bool Upgrade(wxWindow* parent, const std::vector<DeviceRecord>& devices) = 0;
    // The user has already agreed to lose the device's settings. The restore goes on behind its progress
    // dialog after this returns; `whenFinished` is called on the GUI thread once the result has been shown
    // (the device list is refreshed then), and not at all when no restore was started.
    // True while an operation still runs on a worker after its call returned (a restore waiting for the
    // device to come back): the program must not end under it, since the worker uses the controller.
    virtual bool StillRunning() const = 0;
    virtual void RestoreDefaults(wxWindow* parent, const DeviceRecord& device,
                                 std::function<void()> whenFinished) = 0;
};

#endif
