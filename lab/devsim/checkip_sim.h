// A check-IP service for the lab: answers each HTTP request with a chosen status and body, after a delay, or
// never. The plain case (200 at once) is served by a real web server (lab::CheckIpService); this one plays
// the misbehaving ones.
#ifndef SETROVA_LAB_DEVSIM_CHECKIP_SIM_H
#define SETROVA_LAB_DEVSIM_CHECKIP_SIM_H

#include <cstdint>
#include <string>

namespace devsim {

struct CheckIpSimOptions {
    std::string listen; // IP:PORT
    int status = 200;   // the answer's status
    std::string body;   // the answer's body
    uint32_t delayMs = 0;
    bool silent = false; // read the request, never answer
    std::string logPath; // "" = standard output
};

// Serves until SIGTERM, SIGINT or SIGHUP; returns the exit status. Log lines: "ready listen=IP:PORT",
// "request from=IP:PORT path=PATH agent=USER-AGENT" (blanks and controls as %XX), "answer status=N" or
// "silent".
int RunCheckIpSimulator(const CheckIpSimOptions& options);

} // namespace devsim

#endif
