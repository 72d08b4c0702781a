// The HTTP side of the simulated devices: one process serves any number of parameter-API devices, each on
// its own address and port, from one event loop.
#ifndef SETROVA_LAB_DEVSIM_HTTP_SIM_H
#define SETROVA_LAB_DEVSIM_HTTP_SIM_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lab/devsim/event_log.h"
#include "lab/devsim/http_device.h"
#include "lab/devsim/http_device_config.h"
#include "lab/devsim/serve_loop.h"

namespace devsim {

// Serves the devices' CGIs. Its work is done in Step, so it shares one loop with the other parts of a
// simulator.
class HttpServer : public LoopPart {
  public:
    // With a `stateDir`, each device's parameters are written there at load and after every change.
    HttpServer(std::vector<HttpDeviceConfig> devices, std::string stateDir, EventLog* log);
    ~HttpServer() override;
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Loads every device's parameters, writes their state files and sets up the event loop. False with a
    // reason.
    bool Open(std::string* error);
    // Starts taking connections for the device at `address` (its configured port). False with a reason.
    bool Listen(size_t device, const std::string& address, std::string* error);
    // Takes no more connections for the device; connections already taken run to their end.
    void StopListening(size_t device);

    size_t size() const;
    HttpDevice& device(size_t index);
    // Writes the device's state file after a change made outside a request.
    bool WriteState(size_t device);
    // Called for every event a request causes ("reboot", "restore", ...), after it is logged.
    void SetEventObserver(std::function<void(size_t device, const std::string& kind)> observer);

    int WaitDescriptor() const override;
    int64_t MsUntilDue() const override;
    bool Step() override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

struct HttpSimOptions {
    std::vector<HttpDeviceConfig> devices;
    std::string logPath;  // "" logs to standard output
    std::string stateDir; // when set, each device's parameters are written there at start and on change
};

// Serves until SIGTERM, SIGINT or SIGHUP. Returns the process exit status (0 after a clean stop).
int RunHttpSimulator(const HttpSimOptions& options);

} // namespace devsim

#endif
