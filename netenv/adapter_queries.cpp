// Questions the network keeper asks of a built adapter table: which adapter dials PPP, which uses DHCP,
// and where a public address sits.
#include "netenv/netenv_detector.h"

namespace {

// Every query starts its outputs at "not found" so that a caller that ignores the result still reads a
// meaningful value.
int32_t StartQuery(const NetenvAdapter* table, uint32_t* outFound, int32_t* outAdapter) {
    if (!outFound || !outAdapter)
        return NETENV_E_NO_OUTPUT;
    *outFound = 0;
    *outAdapter = -1;
    return table ? NETENV_OK : NETENV_FAIL;
}

bool QualifiesAsPublic(const NetenvAdapter& adapter, const NetenvAddressEntry& entry) {
    return entry.isPublic && !entry.linkLocal && adapter.gateway != 0;
}

template <typename Predicate>
int32_t FindFirstAdapter(const NetenvAdapter* table, uint32_t* outFound, int32_t* outAdapter,
                         Predicate matches) {
    const int32_t result = StartQuery(table, outFound, outAdapter);
    if (result != NETENV_OK)
        return result;
    for (uint32_t i = 0; i < table[0].adapterCount; ++i) {
        if (matches(table[i])) {
            *outFound = 1;
            *outAdapter = static_cast<int32_t>(i);
            break;
        }
    }
    return NETENV_OK;
}

} // namespace

extern "C" int32_t NetenvDetector_HasPublicIP(const NetenvAdapter* table, uint32_t* outFound,
                                              int32_t* outAdapter, int32_t* outAddress) {
    if (!outAddress)
        return NETENV_E_NO_OUTPUT;
    const int32_t result = StartQuery(table, outFound, outAdapter);
    *outAddress = -1;
    if (result != NETENV_OK)
        return result;
    // A later adapter with a public address replaces an earlier one; within an adapter the first counts.
    for (uint32_t i = 0; i < table[0].adapterCount; ++i) {
        for (uint32_t j = 0; j < table[i].addressCount; ++j) {
            if (QualifiesAsPublic(table[i], table[i].addresses[j])) {
                *outFound = 1;
                *outAdapter = static_cast<int32_t>(i);
                *outAddress = static_cast<int32_t>(j);
                break;
            }
        }
    }
    return NETENV_OK;
}

extern "C" int32_t NetenvDetector_EnablePPPoE(const NetenvAdapter* table, uint32_t* outFound,
                                              int32_t* outAdapter) {
    return FindFirstAdapter(table, outFound, outAdapter,
                            [](const NetenvAdapter& adapter) { return adapter.type == NETENV_TYPE_PPP; });
}

extern "C" int32_t NetenvDetector_EnableDHCP(const NetenvAdapter* table, uint32_t* outFound,
                                             int32_t* outAdapter) {
    return FindFirstAdapter(table, outFound, outAdapter,
                            [](const NetenvAdapter& adapter) { return adapter.dhcpEnabled != 0; });
}
