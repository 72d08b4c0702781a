// The discovery side of the simulated devices: one process answers searches for any number of devices.
#ifndef SETROVA_LAB_DEVSIM_DISCOVERY_SIM_H
#define SETROVA_LAB_DEVSIM_DISCOVERY_SIM_H

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lab/devsim/event_log.h"
#include "lab/devsim/serve_loop.h"
#include "lab/devsim/sim_device.h"

namespace devsim {

// Takes the searches on UDP port 10000 and answers them for every device, each from a reply socket of its
// own. Its work is done in Step, so it shares one loop with the other parts of a simulator.
class DiscoveryResponder : public LoopPart {
  public:
    DiscoveryResponder(std::vector<SimDevice> devices, bool answerAll, EventLog* log);
    ~DiscoveryResponder() override;
    DiscoveryResponder(const DiscoveryResponder&) = delete;
    DiscoveryResponder& operator=(const DiscoveryResponder&) = delete;

    // Encodes the replies and opens the sockets. False with a reason.
    bool Open(std::string* error);

    // A silent device answers no search (it is rebooting); searches waiting for a late reply of it are
    // dropped.
    void SetSilent(size_t device, bool silent);
    // The address the device reports in its replies from now on. False with a reason when the reply no
    // longer encodes.
    bool SetAddress(size_t device, const std::array<uint8_t, 4>& address, std::string* error);
    // The HTTP port its replies carry from now on (a legacy device's config.ini moved it). False as above.
    bool SetHttpPort(size_t device, uint16_t port, std::string* error);
    // The device name its replies carry from now on (a new firmware's version). False as above.
    bool SetName(size_t device, const std::string& name, std::string* error);
    const std::string& Name(size_t device) const;

    int WaitDescriptor() const override;
    int64_t MsUntilDue() const override;
    bool Step() override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

struct DiscoverySimOptions {
    std::vector<SimDevice> devices;
    std::string logPath; // "" logs to standard output
    bool answerAll = false;
};

// Serves until SIGTERM, SIGINT or SIGHUP. Returns the process exit status (0 after a clean stop).
int RunDiscoverySimulator(const DiscoverySimOptions& options);

} // namespace devsim

#endif
