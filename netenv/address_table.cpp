// The system's IPv4 address table and raw adapter list held for a caller, and the interface indexes read
// from the table (the network keeper counts its aliases by them).
#include "base/os_result.h"
#include "netenv/interface_index_list.h"
#include "netenv/netenv_detector.h"

namespace {

// Maps a platform status to this library's codes: 0 becomes NETENV_OK, the platform's
// out-of-memory code becomes NETENV_E_OUT_OF_MEMORY, and any other value becomes NETENV_FAIL.
int32_t FromPlatform(int32_t platformResult) {
    if (platformResult == 0)
        return NETENV_OK;
    return platformResult == OS_E_OUT_OF_MEMORY ? NETENV_E_OUT_OF_MEMORY : NETENV_FAIL;
}

} // namespace

extern "C" int32_t NetenvDetector_aux_FreeAdapterInfo(NetenvInfoHolder* holder) {
    if (!holder)
        return NETENV_E_NO_OUTPUT;
    // The kind decides which platform free runs, so a holder marked as holding nothing frees
    // nothing, and a second call after the reset below does no harm.
    if (holder->kind == NETENV_HOLDS_ADDRESS_TABLE)
        Platform_FreeAddressTable(&holder->list.addressRows);
    else if (holder->kind == NETENV_HOLDS_ADAPTER_LIST)
        Platform_FreeAdapters(&holder->list.adapters, holder->count);
    holder->kind = NETENV_HOLDS_NOTHING;
    holder->count = 0;
    // The list is a union, so clearing the adapters pointer also clears addressRows.
    holder->list.adapters = nullptr;
    return NETENV_OK;
}

extern "C" int32_t NetenvDetector_FreeIPAddrTable(NetenvInfoHolder* holder) {
    return NetenvDetector_aux_FreeAdapterInfo(holder);
}

extern "C" int32_t NetenvDetector_GetIPAddrTable(NetenvInfoHolder* holder) {
    if (!holder)
        return NETENV_E_NO_OUTPUT;
    // Freeing first lets a holder be reused without leaking its earlier list.
    NetenvDetector_aux_FreeAdapterInfo(holder);
    const int32_t result = FromPlatform(Platform_GetAddressTable(&holder->list.addressRows, &holder->count));
    // The kind is set only on success, so a failed read leaves the holder marked as holding
    // nothing.
    if (result == NETENV_OK)
        holder->kind = NETENV_HOLDS_ADDRESS_TABLE;
    return result;
}

extern "C" int32_t NetenvDetector_aux_GetAdapterInfo(NetenvInfoHolder* holder) {
    if (!holder)
        return NETENV_E_NO_OUTPUT;
    NetenvDetector_aux_FreeAdapterInfo(holder);
    const int32_t result = FromPlatform(Platform_GetAdapters(&holder->list.adapters, &holder->count));
    if (result == NETENV_OK)
        holder->kind = NETENV_HOLDS_ADAPTER_LIST;
    return result;
}

extern "C" int32_t NetenvDetector_GetAnIPAddrIdx(uint32_t* outIndex) {
    if (!outIndex)
        return NETENV_E_NO_OUTPUT;
    // Zero-initialized, so it starts as holding nothing and the free inside the read skips it.
    NetenvInfoHolder holder{};
    int32_t result = NetenvDetector_GetIPAddrTable(&holder);
    // An empty table has no first row to read, so it is reported as a failure.
    if (result == NETENV_OK && holder.count == 0)
        result = NETENV_FAIL;
    if (result == NETENV_OK)
        *outIndex = holder.list.addressRows[0].interfaceIndex;
    // Runs on every path, success or not; the holder's kind picks what is freed.
    NetenvDetector_aux_FreeAdapterInfo(&holder);
    return result;
}

extern "C" int32_t NetenvAddressTable_CollectInterfaceIndexes(const PlatformAddressRow* rows,
                                                              uint32_t rowCount, uint32_t* outList,
                                                              uint32_t capacity, int32_t* outLastPosition) {
    uint32_t written = 0;
    int32_t result = NETENV_OK;
    for (uint32_t i = 0; i < rowCount; ++i) {
        // Only a repeat of the previous written index is dropped: rows with indexes 3, 3, 5, 3
        // give 3, 5, 3.
        if (written > 0 && outList[written - 1] == rows[i].interfaceIndex)
            continue;
        // Checked before writing: with capacity 2 and indexes 3, 5, 7, the list holds 3 and 5, the
        // result is -1 and the last position is 1. With no rows the result is 0 and the last
        // position is -1.
        if (written == capacity) {
            result = NETENV_FAIL;
            break;
        }
        outList[written++] = rows[i].interfaceIndex;
    }
    *outLastPosition = static_cast<int32_t>(written) - 1;
    return result;
}

extern "C" int32_t NetenvDetector_GetInterfaceIdxList(uint32_t* outList, uint32_t capacity,
                                                      int32_t* outLastPosition) {
    if (!outList || !outLastPosition)
        return NETENV_E_NO_OUTPUT;
    NetenvInfoHolder holder{};
    int32_t result = NetenvDetector_GetIPAddrTable(&holder);
    if (result == NETENV_OK)
        result = NetenvAddressTable_CollectInterfaceIndexes(holder.list.addressRows, holder.count, outList,
                                                            capacity, outLastPosition);
    NetenvDetector_aux_FreeAdapterInfo(&holder);
    return result;
}
