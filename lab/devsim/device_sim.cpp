// One loop serves the three parts: the discovery responder, the HTTP server and the devices' lifecycle,
// which hears of reboots from the HTTP server and moves the devices in the other two.
#include "lab/devsim/device_sim.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "lab/devsim/device_lifecycle.h"
#include "lab/devsim/discovery_sim.h"
#include "lab/devsim/event_log.h"
#include "lab/devsim/http_sim.h"
#include "lab/devsim/stop_signal.h"

namespace devsim {

int RunDeviceSimulator(const DeviceSimOptions& options) {
    EventLog log;
    if (!log.Open(options.logPath)) {
        std::fprintf(stderr, "setrova-devsim device: cannot open the log %s\n", options.logPath.c_str());
        return 1;
    }
    std::vector<SimDevice> discoveryDevices;
    std::vector<HttpDeviceConfig> httpDevices;
    for (const IdentityDevice& device : options.devices) {
        discoveryDevices.push_back(device.discovery);
        httpDevices.push_back(device.http);
    }
    const int stop = OpenStopSignalDescriptor();
    DiscoveryResponder discovery(discoveryDevices, false, &log);
    HttpServer http(httpDevices, options.stateDir, &log);
    DeviceLifecycle lifecycle(options.devices, &http, &discovery, &log);
    http.SetEventObserver(
        [&lifecycle](size_t device, const std::string& kind) { lifecycle.OnHttpEvent(device, kind); });
    std::string error;
    if (stop < 0)
        error = std::string("cannot block the stop signals: ") + std::strerror(errno);
    if (stop < 0 || !discovery.Open(&error) || !http.Open(&error) || !lifecycle.Start(&error)) {
        std::fprintf(stderr, "setrova-devsim device: %s\n", error.c_str());
        lifecycle.Finish();
        return 1;
    }
    log.Line("ready devices=%zu", options.devices.size());
    const int status = ServeUntilStopped(stop, {&discovery, &http, &lifecycle});
    lifecycle.Finish();
    close(stop);
    return status;
}

} // namespace devsim
