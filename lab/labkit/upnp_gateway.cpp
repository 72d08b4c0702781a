// A real UPnP Internet Gateway Device for the control point: miniupnpd from Debian, started in the lab
// router's namespace with a configuration written for the run. It listens on LAN 1 only; its external side
// is a veth pair that stays inside the router namespace, so nothing it does reaches beyond the lab.
#include <unistd.h>

#include "lab/labkit/sim_files.h"
#include "lab/labkit/upnp_lab.h"

namespace lab {
namespace {

constexpr char kExternalInterface[] = "wan0";
constexpr char kExternalPeer[] = "wan0peer";
constexpr char kExternalAddress[] = "203.0.113.2/24"; // a documentation network: never routed anywhere

// The external interface, made once per lab: a later gateway in the same run finds it there.
bool EnsureExternalInterface(const LabEnvironment& lab, std::string* error) {
    if (RunInNamespace(lab.nsRouter, {"ip", "link", "show", kExternalInterface}) == 0)
        return true;
    const std::vector<std::vector<std::string>> steps = {
        {"ip", "link", "add", kExternalInterface, "type", "veth", "peer", "name", kExternalPeer},
        {"ip", "address", "add", kExternalAddress, "dev", kExternalInterface},
        {"ip", "link", "set", kExternalPeer, "up"},
        {"ip", "link", "set", kExternalInterface, "up"}};
    for (const std::vector<std::string>& step : steps) {
        if (RunInNamespace(lab.nsRouter, step) != 0) {
            *error = "cannot build the gateway's external interface in " + lab.nsRouter;
            return false;
        }
    }
    return true;
}

std::string Config(const LabEnvironment& lab, const UpnpGateway::Options& options) {
    return std::string("ext_ifname=") + kExternalInterface +
           "\n"
           "listening_ip=eth0\n"
           "http_port=" +
           std::to_string(options.httpPort) +
           "\n"
           "enable_natpmp=no\n"
           "enable_upnp=yes\n"
           "secure_mode=yes\n"
           "system_uptime=no\n"
           "uuid=7e1c2b90-4a4d-4f0e-8c1e-000000" + // the run's id (six hex digits) ends it
           lab.id +
           "\n"
           "allow 1024-65535 0.0.0.0/0 1024-65535\n"
           "deny 0-65535 0.0.0.0/0 0-65535\n";
}

// The daemon lives in sbin, which a test's PATH may lack.
std::string DaemonPath() {
    for (const char* candidate : {"/usr/sbin/miniupnpd", "/sbin/miniupnpd"}) {
        if (access(candidate, X_OK) == 0)
            return candidate;
    }
    return "";
}

} // namespace

std::unique_ptr<UpnpGateway> UpnpGateway::Start(const LabEnvironment& lab, const Options& options,
                                                std::string* error) {
    const std::string daemon = DaemonPath();
    if (daemon.empty()) {
        *error = "miniupnpd is not installed (scripts/setup.sh installs it)";
        return nullptr;
    }
    if (!EnsureExternalInterface(lab, error))
        return nullptr;
    const std::string base = internal::NewScratchBase(lab, "miniupnpd", lab.nsRouter);
    if (!internal::WriteAll(base + ".conf", Config(lab, options))) {
        *error = "cannot write " + base + ".conf";
        return nullptr;
    }
    std::unique_ptr<UpnpGateway> gateway(new UpnpGateway());
    gateway->options_ = options;
    gateway->outputPath_ = base + ".out";
    gateway->process_ = LabProcess::Start(lab.nsRouter, {daemon, "-d", "-f", base + ".conf", "-P", base + ".pid"},
                                          gateway->outputPath_, error);
    if (!gateway->process_)
        return nullptr;
    const std::string listening = "ss -Hlun 'sport = :1900' | grep -q . && ss -Hltn 'sport = :" +
                                  std::to_string(options.httpPort) + "' | grep -q .";
    const std::string ns = lab.nsRouter;
    auto ready = [&ns, &listening] { return RunInNamespace(ns, {"sh", "-c", listening}) == 0; };
    if (!internal::WaitUntilReady(gateway->process_.get(), ready, "miniupnpd in " + ns, gateway->outputPath_,
                                  error))
        return nullptr;
    return gateway;
}

std::string UpnpGateway::Output() const {
    return internal::ReadAll(outputPath_);
}

} // namespace lab
