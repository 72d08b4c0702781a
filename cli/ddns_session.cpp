/*
 * Supplies what the DDNS commands share: recognising their two switches, parsing the check-IP host
 * list and the time-out, opening one DDNS client from a device's MAC, firmware version and server
 * name, and turning a client result code into a text line, JSON members and an exit status.
 * ResultWords and DdnsExitStatus both use the same service-outcome range, so the printed text and
 * the exit status agree on which codes are service outcomes.
 */
#include "cli/ddns_session.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/json_text.h"
#include "cli/whole_number.h"

const char* const kCheckIpHostsVariable = "SETROVA_CHECKIP_HOSTS";
const char* const kDdnsServerVariable = "SETROVA_DDNS_SERVER";

namespace {

constexpr uint32_t kMaxTimeoutSeconds = 600;
constexpr int kServiceExitBase = 32;
constexpr uint32_t kServiceCodeMask = 0x1F;

// The cast to uint32_t prints the bit pattern of a negative code rather than a sign, so -1 gives
// "0xffffffff"; 16 bytes hold the ten characters and the NUL.
std::string CodeText(int32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<uint32_t>(code));
    return text;
}

// The service's sentence for its outcomes, the short description for the set-up failures.
const char* ResultWords(int32_t code) {
    return code >= DDNS_E_RESULT_FIRST && code <= DDNS_E_RESULT_LAST ? DDNSClientResult_Text(code)
                                                                     : DDNSClientResult_Detail(code);
}

} // namespace

// Only these exact spellings match, and anything else is left to the caller. Usage is printed at
// once, before any later argument is looked at.
bool TakeDdnsSwitch(const std::string& arg, const char* usage, bool* json, bool* help) {
    if (arg == "--help" || arg == "-h") {
        std::fputs(usage, stdout);
        *help = true;
        return true;
    }
    if (arg == "--json") {
        *json = true;
        return true;
    }
    return false;
}

// Every comma splits and empty pieces are kept, so "a,,b,c" gives an empty second name, which the
// length check refuses. Lengths are checked before the count, and an empty text yields one empty
// host.
bool ParseCheckIpHosts(const std::string& text, std::vector<std::string>* hosts, std::string* error) {
    hosts->clear();
    size_t from = 0;
    for (;;) {
        const size_t comma = text.find(',', from);
        hosts->push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    for (const std::string& host : *hosts) {
        if (host.empty() || host.size() >= 128) {
            *error = "the check-IP hosts are four names of 1 to 127 characters, comma-separated";
            return false;
        }
    }
    if (hosts->size() != 4) {
        *error = "the check-IP hosts are four names, comma-separated";
        return false;
    }
    return true;
}

bool ParseTimeoutSeconds(const char* text, uint32_t* seconds) {
    return ParseWholeNumber(text, 1, kMaxTimeoutSeconds, seconds);
}

int32_t CDdnsSession::Open(const std::string& mac, const std::string& firmwareVersion,
                           const std::string& server) {
    DDNSClientConfig config;
    // Zeroing first leaves every field this code does not set at 0; snprintf cuts a longer value
    // to its field and always ends it with a NUL.
    std::memset(&config, 0, sizeof config);
    config.version = DDNSCLIENT_INTERFACE_VERSION;
    std::snprintf(config.mac, sizeof config.mac, "%s", mac.c_str());
    std::snprintf(config.firmwareVersion, sizeof config.firmwareVersion, "%s", firmwareVersion.c_str());
    std::snprintf(config.serverName, sizeof config.serverName, "%s", server.c_str());
    // The code is returned as the library gives it; client_ is what the destructor releases,
    // opened or not.
    return DDNSClient_Initial(&client_, &config);
}

std::string DdnsResultLine(int32_t code) {
    return std::string("result: ") + ResultWords(code) + " (" + CodeText(code) + ")";
}

std::string DdnsResultJson(int32_t code) {
    return "\"result\": " + JsonString(CodeText(code)) + ", \"text\": " + JsonString(ResultWords(code));
}

// Only the low five bits survive, so a service code ending in 0x25 exits with 32 + 5 = 37, and
// codes that differ above those bits share a status.
int DdnsExitStatus(int32_t code) {
    if (code == DDNS_OK)
        return 0;
    if (code >= DDNS_E_RESULT_FIRST && code <= DDNS_E_RESULT_LAST)
        return kServiceExitBase + static_cast<int>(static_cast<uint32_t>(code) & kServiceCodeMask);
    return 1;
}
