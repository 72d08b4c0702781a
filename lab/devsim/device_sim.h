// The one-identity mode: each simulated device answers discovery, its CGIs and echo as one device, and
// reboots for real (see lab/README.md).
#ifndef SETROVA_LAB_DEVSIM_DEVICE_SIM_H
#define SETROVA_LAB_DEVSIM_DEVICE_SIM_H

#include <string>
#include <vector>

#include "lab/devsim/identity_device.h"

namespace devsim {

struct DeviceSimOptions {
    std::vector<IdentityDevice> devices;
    std::string logPath;  // "" logs to standard output
    std::string stateDir; // when set, each device's parameters are written to DIR/MAC.params
};

// Serves until SIGTERM, SIGINT or SIGHUP, then takes the devices' addresses off the interface. Returns the
// process exit status (0 after a clean stop).
int RunDeviceSimulator(const DeviceSimOptions& options);

} // namespace devsim

#endif
