// What the DDNS commands of setrova-cli (public-ip, ddns) share: where the services are (built in, or named
// by an option or environment variable so that a lab's services can stand in), one DDNS client for the
// command, and how a DDNS result is printed and becomes the exit status.
#ifndef SETROVA_CLI_DDNS_SESSION_H
#define SETROVA_CLI_DDNS_SESSION_H

#include <stdint.h>

#include <string>
#include <vector>

#include "ddns/ddns_client.h"

// The environment variables that name the services when no option does.
extern const char* const kCheckIpHostsVariable; // SETROVA_CHECKIP_HOSTS: four names, comma-separated
extern const char* const kDdnsServerVariable;   // SETROVA_DDNS_SERVER

// The switches both DDNS commands take: --help or -h (prints `usage` on standard output and sets *help) and
// --json (sets *json). True when `arg` was one of them.
bool TakeDdnsSwitch(const std::string& arg, const char* usage, bool* json, bool* help);

// Parses "H0,H1,H2,H3" into four host names; false with *error otherwise.
bool ParseCheckIpHosts(const std::string& text, std::vector<std::string>* hosts, std::string* error);
// Parses a whole number of seconds from 1 to 600.
bool ParseTimeoutSeconds(const char* text, uint32_t* seconds);

// One DDNS client, released by the destructor.
class CDdnsSession {
  public:
    CDdnsSession() = default;
    ~CDdnsSession() { DDNSClient_Release(&client_); }
    CDdnsSession(const CDdnsSession&) = delete;
    CDdnsSession& operator=(const CDdnsSession&) = delete;

    // DDNSClient_Initial with the device's MAC, firmware version and maker server (may be empty).
    int32_t Open(const std::string& mac, const std::string& firmwareVersion, const std::string& server);
    DDNSClient* client() const { return client_; }

  private:
    DDNSClient* client_ = nullptr;
};

// "result: <text> (0x........)" and, as JSON members, "result": "0x........", "text": "<text>".
std::string DdnsResultLine(int32_t code);
std::string DdnsResultJson(int32_t code);
// The exit status of a DDNS result: 0 for success, 32 + the low five bits for a service outcome
// (0x800200xx), 1 for any other failure.
int DdnsExitStatus(int32_t code);

#endif
