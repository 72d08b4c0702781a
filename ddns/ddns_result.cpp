// The texts of the DDNS client's results: the DDNS page's sentences for the service outcomes, and short
// descriptions of the set-up failures for traces and the CLI.
#include "ddns/ddns_result.h"

namespace {

// The DDNS page's sentences for the service outcomes, in order from DDNS_E_RESULT_FIRST.
const char* const kOutcomeTexts[] = {
    "Service provider is invalid.",
    "Hostname is invalid.",
    "Username/e-mail is invalid.",
    "Password is invalid.",
    "Authentication failed.",
    "Hostname has registered or changed successfully in 10 minutes. Please try again latter.",
    "Server error.",
    "Hostname abuses.",
    "Register interval is invalid, please try again later.",
    "Invalid MAC. Please contact to your retailer for more details.",
    "Hostname is already in use. Please choose another one and try again.",
    "Check IP failed.",
    "Hostname(domain)/username(email)/password(key) do not match.",
    "Unknown response.",
    "Update system for DDNS is invalid.",
    "User agent is invalid.",
    "Network error.",
    "Receive error.",
    "Database connects error on DDNS server.",
    "Database update error on DDNS server.",
    "Database reference error on DDNS server.",
    "DNS update error on DDNS server.",
};
// Ties the table to the code range: 0x80020015 - 0x80020000 + 1 = 22 texts. Adding an outcome code
// without its text fails the build.
static_assert(sizeof kOutcomeTexts / sizeof kOutcomeTexts[0] == DDNS_E_RESULT_LAST - DDNS_E_RESULT_FIRST + 1,
              "one text per outcome code");

struct SetupText {
    int32_t code;
    const char* text;
};

// Searched before the outcome texts. DDNS_FAIL (-1) is listed so that it gets its own description
// instead of "Other errors.".
const SetupText kSetupTexts[] = {
    {DDNS_FAIL, "no address in the answer"},
    {DDNS_E_VERSION, "wrong interface version"},
    {DDNS_E_NOMEMORY, "out of memory"},
    {DDNS_E_MAC, "MAC address not valid"},
    {DDNS_E_FIRMWARE, "firmware version missing"},
    {DDNS_E_SERVERNAME, "DDNS server name missing, too long or not valid"},
    {DDNS_E_INVALIDARG,
     "invalid argument, or the server name could not be resolved, or the request could not be "
     "composed"},
    {DDNS_E_SEMAPHORE, "the semaphore could not be created"},
    {DDNS_E_HTTPCLIENT, "the HTTP client could not be created"},
};

} // namespace

const char* DDNSClientResult_Text(int32_t code) {
    if (code == DDNS_OK)
        return "Success.";
    // The code's offset from the first outcome is the index: DDNS_E_AUTH 0x80020004 gives entry 4,
    // "Authentication failed.".
    if (code >= DDNS_E_RESULT_FIRST && code <= DDNS_E_RESULT_LAST)
        return kOutcomeTexts[code - DDNS_E_RESULT_FIRST];
    // This covers the set-up codes, DDNS_FAIL and any unknown code.
    return "Other errors.";
}

const char* DDNSClientResult_Detail(int32_t code) {
    for (const SetupText& entry : kSetupTexts)
        if (entry.code == code)
            return entry.text;
    // A code not in the set-up table falls back to the page text, so the result is never NULL.
    return DDNSClientResult_Text(code);
}
