// Test-side access to the lab's stand-ins for the DDNS client's services: check-IP services (a real web
// server for the plain answer, setrova-devsim checkip for a chosen status, a delay or silence) and the
// maker DDNS service (setrova-devsim maker-ddns). The lab's DNS gives the check-IP service names
// LabEnvironment::checkIpIps and the maker server's name makerDdnsIp. Part of setrova_labkit.
#ifndef SETROVA_LAB_LABKIT_DDNS_LAB_H
#define SETROVA_LAB_LABKIT_DDNS_LAB_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lab/labkit/lab_env.h"

namespace lab {

// One check-IP service on one address and port of a lab namespace. Stopped on destruction.
class CheckIpService {
  public:
    struct Options {
        std::string address; // added to the namespace's eth0 when missing
        uint16_t port = 0;
        int status = 200;
        std::string body;     // served for every path (lighttpd: "/" and "/ip.php")
        uint32_t delayMs = 0; // before each answer
        bool silent = false;  // read each request, never answer

        // Options for check-IP service `index` (0 to 3) where the lab's DNS and the brand put it: its address
        // of LabEnvironment::checkIpIps and the brand's port of that service.
        static Options ForService(const LabEnvironment& lab, size_t index);
    };
    // 200 at once is served by lighttpd (from Debian), anything else by setrova-devsim checkip. nullptr with
    // a reason.
    static std::unique_ptr<CheckIpService> Start(const LabEnvironment& lab, const std::string& ns,
                                                 const Options& options, std::string* error);
    // The requests served so far, path and User-Agent ("-" when none). lighttpd writes its log up to about
    // four seconds after the answer; WaitForRequests waits (bounded) until `count` have been logged.
    struct Request {
        std::string path, agent;
    };
    std::vector<Request> Requests() const;
    bool WaitForRequests(size_t count, int timeoutMs) const;

  private:
    CheckIpService() = default;
    std::unique_ptr<LabProcess> process_;
    std::string logPath_;
};

// The simulated maker DDNS service. Stopped on destruction.
class MakerDdnsService {
  public:
    struct Options {
        std::string address; // empty: LabEnvironment::makerDdnsIp, where the server's name resolves
        uint16_t port = 0;   // 0: the brand's service port
        std::string salt = "Lab5altAb0";
        int greetingBytes = 11; // 10, 11 or 12
        int registerRetc = 0;
        std::string registeredAddress = "203.0.113.7";
        int requestKeyRetc = 0;
        std::string checkIpAddress = "203.0.113.7";
        // Whole answers as they stand, by request type ("register", "request-key", "check-ip").
        std::vector<std::pair<std::string, std::string>> answers;
        std::vector<std::string> silentFor; // request types read and never answered
        uint32_t delayMs = 0;
    };
    static std::unique_ptr<MakerDdnsService> Start(const LabEnvironment& lab, const std::string& ns,
                                                   const Options& options, std::string* error);

    // One decoded request: its type, whether it carried the greeting's salt, and the line as logged (blanks,
    // controls and bytes above 0x7E as %XX).
    struct Request {
        std::string type, salt, line;
    };
    std::vector<Request> Requests() const;
    // Connections accepted so far, and the "undecodable" lines (a request the service could not decode).
    size_t Connections() const;
    size_t Undecodable() const;

  private:
    MakerDdnsService() = default;
    std::unique_ptr<LabProcess> process_;
    std::string logPath_;
};

} // namespace lab

#endif
