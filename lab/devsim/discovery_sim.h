// The discovery side of the simulated devices: one process answers searches for any number of devices.
#ifndef SETROVA_LAB_DEVSIM_DISCOVERY_SIM_H
#define SETROVA_LAB_DEVSIM_DISCOVERY_SIM_H

#include <string>
#include <vector>

#include "lab/devsim/sim_device.h"

namespace devsim {

struct DiscoverySimOptions {
    std::vector<SimDevice> devices;
    std::string logPath; // "" logs to standard output
    bool answerAll = false;
};

// Serves until SIGTERM, SIGINT or SIGHUP. Returns the process exit status (0 after a clean stop).
int RunDiscoverySimulator(const DiscoverySimOptions& options);

} // namespace devsim

#endif
