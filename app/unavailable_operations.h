// The device operations of this build: setup, access information, firmware upgrade and restore are not
// available, and each says so plainly instead of doing nothing. The main dialog checks the selection and
// asks its questions before it gets here, so an operation that connects to the device takes this place.
#ifndef SETROVA_APP_UNAVAILABLE_OPERATIONS_H
#define SETROVA_APP_UNAVAILABLE_OPERATIONS_H

#include "app/device_operations.h"

class IUserPrompter;

class CUnavailableOperations : public IDeviceOperations {
  public:
    // `prompter` must outlive this object.
    explicit CUnavailableOperations(IUserPrompter& prompter) : prompter_(prompter) {}

    // Setup, upgrade and restore ask for a refresh, as the finished operations will; access information
    // leaves the search stopped.
    bool Setup(wxWindow* parent, const DeviceRecord& device, bool smartSetup) override;
    bool ShowAccessInformation(wxWindow* parent, const DeviceRecord& device) override;
    bool Upgrade(wxWindow* parent, const std::vector<DeviceRecord>& devices) override;
    bool RestoreDefaults(wxWindow* parent, const DeviceRecord& device) override;

  private:
    void TellNotAvailable(const char* operationName) const;

    IUserPrompter& prompter_;
};

#endif
