// A hand-made SSDP device for the UPnP control point's edge cases: it answers M-SEARCH requests with a fixed
// datagram (a good answer, one with a bad LOCATION, or garbage), to unicast requests, multicast ones or
// both, after a chosen delay, and can serve one device description over HTTP. Written from the protocol
// description alone; it shares no code with the control point.
#ifndef SETROVA_LAB_DEVSIM_SSDP_SIM_H
#define SETROVA_LAB_DEVSIM_SSDP_SIM_H

#include <cstdint>
#include <string>

namespace devsim {

struct SsdpSimOptions {
    std::string address;         // this host's address: the multicast group is joined on its interface
    bool answerUnicast = true;   // answer requests sent to `address`
    bool answerMulticast = true; // answer requests sent to the SSDP group
    uint32_t delayMs = 0;        // wait before each answer
    std::string answer;          // the whole answer datagram, sent as it stands
    uint16_t httpPort = 0;       // 0: no HTTP server
    std::string descriptionPath; // the one path served (200 with Content-Length); others get 404
    std::string description;     // its body
    std::string logPath;         // "" logs to standard output
};

// Serves until SIGTERM, SIGINT or SIGHUP. Log lines: "ready address=IP"; "msearch to=unicast|multicast
// from=IP:PORT reply=answered|ignored"; "answer to=IP:PORT" when an answer leaves; "get path=PATH
// status=200|404". Returns the process exit status.
int RunSsdpSimulator(const SsdpSimOptions& options);

} // namespace devsim

#endif
