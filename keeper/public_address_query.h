// The PC's public address as the check-IP services see it, asked of all four at once: worker j starts its
// DDNS client at service j, and the first address found is the answer. Each worker owns what it works on
// (its client and its share of the result), so the query may return while slower workers still wait for
// their services; the object joins them when it is destroyed, each being bounded by its time-out.
#ifndef SETROVA_KEEPER_PUBLIC_ADDRESS_QUERY_H
#define SETROVA_KEEPER_PUBLIC_ADDRESS_QUERY_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

struct PublicAddressRequest {
    std::string macText;                 // the device's MAC, 12 upper-case hexadecimal digits
    uint32_t timeoutSeconds = 10;        // each worker's time for its service
    std::vector<std::string> checkIpHosts; // four host names standing in for the built-in services, or none
    uint32_t pollMs = 1000;              // how often the workers are looked at
    std::function<void(uint32_t milliseconds)> sleep; // null: a plain sleep
};

class CPublicAddressQuery {
  public:
    CPublicAddressQuery() = default;
    // Waits for the workers still running.
    ~CPublicAddressQuery();
    CPublicAddressQuery(const CPublicAddressQuery&) = delete;
    CPublicAddressQuery& operator=(const CPublicAddressQuery&) = delete;

    // Starts the four workers and looks at them every pollMs until one has an address or all have
    // failed (at most timeoutSeconds and a few polls more). 0 with the dotted address; -1 with "" when none
    // found one; kThreadFailed when a worker could not be started.
    static constexpr int32_t kThreadFailed = -2;
    int32_t Run(const PublicAddressRequest& request, std::string* address);

  private:
    std::vector<std::thread> workers_;
};

#endif
