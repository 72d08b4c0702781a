// Test-side access to the lab's UPnP pieces: a real Internet Gateway Device (miniupnpd) on the lab router,
// and hand-made SSDP devices for the edge cases a real gateway does not show. Part of setrova_labkit.
#ifndef SETROVA_LAB_LABKIT_UPNP_LAB_H
#define SETROVA_LAB_LABKIT_UPNP_LAB_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lab/labkit/lab_env.h"

namespace lab {

// miniupnpd in the router namespace, listening on LAN 1 (its eth0) with a veth pair inside the namespace as
// its external interface, and a configuration written for the run. Stopped on destruction.
class UpnpGateway {
public:
    struct Options {
        uint16_t httpPort = 5000; // where the description (rootDesc.xml) is served
    };
    // Starts it and waits until it listens for SSDP and HTTP. nullptr with a reason (also when miniupnpd
    // is not installed: scripts/setup.sh installs it).
    static std::unique_ptr<UpnpGateway> Start(const LabEnvironment& lab, const Options& options,
                                              std::string* error);
    uint16_t httpPort() const { return options_.httpPort; }
    // What miniupnpd printed (it logs every M-SEARCH and HTTP request it serves).
    std::string Output() const;

private:
    UpnpGateway() = default;
    std::unique_ptr<LabProcess> process_;
    Options options_;
    std::string outputPath_;
};

// One hand-made SSDP device (setrova-devsim ssdp) in a lab namespace.
class SsdpResponder {
public:
    enum class AnswerTo { kUnicast, kMulticast, kBoth };
    struct Options {
        std::string address;            // the device's address; added to the namespace's eth0 when missing
        AnswerTo answerTo = AnswerTo::kBoth;
        uint32_t delayMs = 0;           // wait before each answer
        std::string answer;             // the whole answer datagram, sent as it stands
        uint16_t httpPort = 0;          // 0: no description server
        std::string descriptionPath;    // the one path served; others get 404
        std::string description;
    };
    static std::unique_ptr<SsdpResponder> Start(const LabEnvironment& lab, const std::string& ns,
                                                const Options& options, std::string* error);

    // One M-SEARCH received: sent to the group or to the device's own address, from whom, and whether it is
    // (or will be, after the delay) answered.
    struct Request {
        bool multicast;
        std::string from;
        bool answered;
    };
    std::vector<Request> Requests() const;
    // Answers that have left, in order.
    size_t AnswersSent() const;
    // Paths asked over HTTP, in order.
    std::vector<std::string> DescriptionGets() const;

private:
    SsdpResponder() = default;
    std::unique_ptr<LabProcess> process_;
    std::string logPath_;
};

// An SSDP answer for an Internet Gateway Device whose LOCATION header line is `locationLine` (for example
// "LOCATION: http://10.61.0.1:5431/desc.xml"); the header lines a real gateway sends around it.
std::string IgdAnswer(const std::string& locationLine);

} // namespace lab

#endif
