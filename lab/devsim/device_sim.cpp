// One loop serves the three parts: the discovery responder, the HTTP server and the devices' lifecycle,
// which hears of reboots from the HTTP server and moves the devices in the other two.
#include "lab/devsim/device_sim.h"

#include <sys/stat.h>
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
namespace {

// An empty stateDir means no folders. mkdir makes one level at a time, so stateDir's parent must
// exist. An existing folder is accepted.
bool MakeFtpFolder(const std::string& stateDir, std::string* error) {
    if (stateDir.empty())
        return true;
    const std::string folder = stateDir + "/ftp";
    if (mkdir(stateDir.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = "cannot make " + stateDir + ": " + std::strerror(errno);
        return false;
    }
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = "cannot make " + folder + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

// Splits each IdentityDevice into its discovery and HTTP halves, in the same order, so one index
// names the same device in all three parts. An FTP device's HTTP side gets DIR/ftp/ID/root as its
// FTP root.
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
        if (device.ftp.enabled)
            httpDevices.back().ftpRoot = options.stateDir + "/ftp/" + device.http.id + "/root";
    }
    // A negative descriptor is only acted on after the folders are made.
    const int stop = OpenStopSignalDescriptor();
    DiscoveryResponder discovery(discoveryDevices, false, &log);
    HttpServer http(httpDevices, options.stateDir, &log);
    DeviceLifecycle lifecycle(options.devices, &http, &discovery, &log, options.stateDir + "/ftp");
    // The lambda holds lifecycle by reference. Both live until this function returns, so each HTTP
    // event reaches OnHttpEvent during the serve loop.
    http.SetEventObserver(
        [&lifecycle](size_t device, const std::string& kind) { lifecycle.OnHttpEvent(device, kind); });
    std::string error;
    for (const IdentityDevice& device : options.devices) {
        // Checked before MakeFtpFolder, because an empty stateDir would put the FTP folders under
        // "/ftp".
        if (device.ftp.enabled && options.stateDir.empty())
            error = "a device with an FTP server needs --state DIR (its folder is DIR/ftp/MAC)";
    }
    if (!error.empty() || !MakeFtpFolder(options.stateDir, &error)) {
        std::fprintf(stderr, "setrova-devsim device: %s\n", error.c_str());
        return 1;
    }
    if (stop < 0)
        error = std::string("cannot block the stop signals: ") + std::strerror(errno);
    // Stops at the first failure. Finish then removes whatever addresses a partial Start added.
    if (stop < 0 || !discovery.Open(&error) || !http.Open(&error) || !lifecycle.Start(&error)) {
        std::fprintf(stderr, "setrova-devsim device: %s\n", error.c_str());
        lifecycle.Finish();
        return 1;
    }
    log.Line("ready devices=%zu", options.devices.size());
    // The order of the three parts is the order ServeUntilStopped receives them. Finish afterwards
    // takes the addresses off the interface.
    const int status = ServeUntilStopped(stop, {&discovery, &http, &lifecycle});
    lifecycle.Finish();
    close(stop);
    return status;
}

} // namespace devsim
