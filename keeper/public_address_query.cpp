/*
 * Asks every check-IP service for the PC's public address at once, one DDNS-client worker per
 * service, and polls a shared outcome until an address appears or every worker has reported. Each
 * worker's lambda holds its own shared_ptr to the outcome, so a worker that finishes after Run
 * returned still writes into live memory. Workers stay in workers_ and only the destructor joins
 * them.
 */
#include "keeper/public_address_query.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <system_error>

#include "brand/brand.h"
#include "ddns/ddns_client.h"

namespace {

// What the workers and the query share; each worker holds it too, so it outlives a query that returned.
struct QueryOutcome {
    std::mutex lock;
    std::string address;   // the first address found
    uint32_t finished = 0; // workers done, with or without an address
};

void AskService(const PublicAddressRequest& request, uint32_t service, QueryOutcome* outcome) {
    DDNSClientConfig config;
    std::memset(&config, 0, sizeof config);
    config.version = DDNSCLIENT_INTERFACE_VERSION;
    std::strncpy(config.mac, request.macText.c_str(), sizeof config.mac - 1);
    std::strncpy(config.firmwareVersion, "0000", sizeof config.firmwareVersion - 1);
    DDNSClient* client = nullptr;
    std::string found;
    if (DDNSClient_Initial(&client, &config) == DDNS_OK) {
        bool usable = true;
        // The first failing SetCheckIPHost ends the loop and skips the lookup. An empty host list
        // sets nothing.
        for (uint32_t i = 0; i < request.checkIpHosts.size() && usable; ++i)
            usable = DDNSClient_SetCheckIPHost(client, i, request.checkIpHosts[i].c_str()) == DDNS_OK;
        uint32_t ip = 0;
        if (usable && DDNSClient_GetPublicIP(client, request.timeoutSeconds, &ip, service) == DDNS_OK)
            found = DDNSClient_CurrentIP(client);
        DDNSClient_Release(&client);
    }
    // A worker that found nothing still counts as finished, so Run can stop once all have failed.
    // Only the first non-empty address is kept.
    std::lock_guard<std::mutex> guard(outcome->lock);
    if (outcome->address.empty())
        outcome->address = found;
    ++outcome->finished;
}

} // namespace

CPublicAddressQuery::~CPublicAddressQuery() {
    for (std::thread& worker : workers_)
        if (worker.joinable())
            worker.join();
}

int32_t CPublicAddressQuery::Run(const PublicAddressRequest& request, std::string* address) {
    address->clear();
    const auto outcome = std::make_shared<QueryOutcome>();
    uint32_t started = 0;
    for (uint32_t service = 0; service < brand::kCheckIpServiceCount; ++service) {
        try {
            // The request is copied into the lambda, so the worker does not depend on the caller's
            // request after Run returns.
            workers_.emplace_back([request, service, outcome] {
                AskService(request, service, outcome.get());
            });
            ++started;
        } catch (const std::system_error&) {
            break;
        }
    }
    // Workers already started keep running until the destructor joins them.
    if (started < brand::kCheckIpServiceCount)
        return kThreadFailed;

    const uint32_t pollMs = request.pollMs != 0 ? request.pollMs : 1;
    // The time-out rounded up to whole polls, plus five: 10 s at 1000 ms gives 10 + 5 = 15 polls.
    const uint64_t maxPolls = (uint64_t(request.timeoutSeconds) * 1000 + pollMs - 1) / pollMs + 5;
    for (uint64_t poll = 0; poll < maxPolls; ++poll) {
        if (request.sleep)
            request.sleep(pollMs);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
        std::lock_guard<std::mutex> guard(outcome->lock);
        if (!outcome->address.empty()) {
            *address = outcome->address;
            return 0;
        }
        if (outcome->finished == started)
            break;
    }
    return -1;
}
