/*
 * Turns a result code into a short English text. The keeper's own codes are looked up in a fixed
 * table. A code inside the keeper's range but not in the table gets a generic text. Every other
 * code, success included, goes on to the device-control library's text function.
 */
#include "keeper/server_keeper_result.h"

#include "devctl/api/server_result.h"

namespace {

struct KeeperText {
    int32_t code;
    const char* text;
};

// The lookup scans this table in order and stops at the first matching code, so a duplicated code
// would only ever show its first entry's text.
const KeeperText kTexts[] = {
    {SERVER_KEEPER_E_LOGIN_CANCELLED, "login cancelled by the user"},
    {SERVER_KEEPER_E_NOT_BOOLEAN, "network_resetip holds no boolean word"},
    {SERVER_KEEPER_E_NO_WIRELESS_DECISION, "the model name allows no wireless decision"},
    {SERVER_KEEPER_E_NO_WIRELESS, "the device has no wireless LAN"},
    {SERVER_KEEPER_E_PPPOE_TEST_01, "PPPoE test status 01"},
    {SERVER_KEEPER_E_PPPOE_TEST_02, "PPPoE test status 02"},
    {SERVER_KEEPER_E_PPPOE_TEST_03, "PPPoE test status 03"},
    {SERVER_KEEPER_E_PPPOE_TEST_04, "PPPoE test status 04"},
    {SERVER_KEEPER_E_DDNS_STATUS_01, "DDNS update status 01"},
    {SERVER_KEEPER_E_DDNS_STATUS_02, "DDNS update status 02"},
    {SERVER_KEEPER_E_DDNS_IN_PROGRESS, "DDNS update still in progress"},
    {SERVER_KEEPER_E_DDNS_STATUS_OTHER, "unknown DDNS update status"},
    {SERVER_KEEPER_E_DDNS_NO_STATUS, "the device reports no DDNS update status"},
    {SERVER_KEEPER_E_UPNP_STATUS_01, "UPnP port-forwarding status 01"},
    {SERVER_KEEPER_E_UPNP_STATUS_02, "UPnP port-forwarding status 02"},
    {SERVER_KEEPER_E_UPNP_IN_PROGRESS, "UPnP port forwarding still in progress"},
    {SERVER_KEEPER_E_UPNP_STATUS_OTHER, "unknown UPnP port-forwarding status"},
    {SERVER_KEEPER_E_UPNP_NO_STATUS, "the device reports no UPnP port-forwarding status"},
    {SERVER_KEEPER_E_SEARCH_FAILED, "no search for the device could be made"},
    {SERVER_KEEPER_E_BAD_REGION_SIZE, "the device's region size is no WIDTHxHEIGHT"},
};

} // namespace

const char* ServerKeeperResult_Text(int32_t code) {
    for (const KeeperText& entry : kTexts) {
        if (entry.code == code)
            return entry.text;
    }
    // Reached only by a code without a table entry. For example, 0x80006004 lies in 0x80006000 to
    // 0x800060FF but has no entry, so it gets this text and never the library's.
    if (SERVER_KEEPER_RESULT_IS_OWN(code))
        return "unknown server keeper code";
    // Codes outside the keeper's range, whether 0 or the library's own, keep the library's wording
    // unchanged.
    return ServerResult_Text(code);
}
