// The HTTP side of the simulated devices: one process serves any number of parameter-API devices, each on
// its own address and port, from one event loop.
#ifndef SETROVA_LAB_DEVSIM_HTTP_SIM_H
#define SETROVA_LAB_DEVSIM_HTTP_SIM_H

#include <string>
#include <vector>

#include "lab/devsim/http_device_config.h"

namespace devsim {

struct HttpSimOptions {
    std::vector<HttpDeviceConfig> devices;
    std::string logPath;  // "" logs to standard output
    std::string stateDir; // when set, each device's parameters are written there at start and on change
};

// Serves until SIGTERM, SIGINT or SIGHUP. Returns the process exit status (0 after a clean stop).
int RunHttpSimulator(const HttpSimOptions& options);

} // namespace devsim

#endif
