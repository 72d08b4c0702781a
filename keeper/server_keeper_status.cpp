// Asking the device how its background jobs went (DDNS update, UPnP port forwarding, connection type, PPPoE)
// and trying a PPPoE account on it. Each status CGI answers with a short text whose second and third
// characters are a two-digit status; "03" means the job is still running and is asked again a second later.
#include <cstdio>
#include <string>

#include "devctl/adapter/param_escape.h"
#include "devctl/api/server_result.h"
#include "keeper/server_keeper.h"

namespace {

constexpr uint32_t kStatusReplySize = 1024;
constexpr uint32_t kFewExtraRequests = 3;
constexpr uint32_t kManyExtraRequests = 512;
constexpr uint32_t kPppoeTestReads = 128;
constexpr uint32_t kEscapedValueSize = 3 * PARAM_ESCAPE_INPUT_MAX + 1;

const char* const kInProgress = "03";
const char* const kPppoeTesting = "05";
// Any reply whose status does not begin with '0' is none of the listed ones.
const char* const kUnlistedStatus = "??";

// The two status characters of a reply.
std::string StatusOf(const std::string& reply) {
    if (reply.size() < 3 || reply[1] != '0')
        return kUnlistedStatus;
    return reply.substr(1, 2);
}

// The keeper codes of a job whose status "00" means done.
struct JobStatusCodes {
    int32_t status01;
    int32_t status02;
    int32_t inProgress;
    int32_t other;
    int32_t noStatus; // the device has no such CGI
};

int32_t JobResult(int32_t requestResult, const std::string& status, const JobStatusCodes& codes,
                  uint32_t* done) {
    *done = 0;
    if (requestResult == SERVER_E_CGI_MISSING)
        return codes.noStatus;
    if (requestResult != 0)
        return requestResult;
    if (status == "00") {
        *done = 1;
        return 0;
    }
    if (status == "01")
        return codes.status01;
    if (status == "02")
        return codes.status02;
    if (status == kInProgress)
        return codes.inProgress;
    return codes.other;
}

int32_t PppoeTestResult(const std::string& status) {
    if (status == "00")
        return 0;
    if (status == "01")
        return SERVER_KEEPER_E_PPPOE_TEST_01;
    if (status == "02")
        return SERVER_KEEPER_E_PPPOE_TEST_02;
    if (status == "03")
        return SERVER_KEEPER_E_PPPOE_TEST_03;
    if (status == "04")
        return SERVER_KEEPER_E_PPPOE_TEST_04;
    return OS_FAIL;
}

std::string Escaped(const std::string& value, int32_t* result) {
    std::string out(kEscapedValueSize, '\0');
    size_t length = 0;
    *result = ParamEscape_Value(value.c_str(), &out[0], out.size(), &length);
    out.resize(*result == 0 ? length : 0);
    return out;
}

} // namespace

int32_t CServerKeeper::ReadReply(const char* cgi, std::string* reply) {
    char buffer[kStatusReplySize];
    uint32_t size = sizeof(buffer);
    const int32_t result = ServerManager_SendCommandReadBlock(manager_, cgi, 0, buffer, &size, nullptr);
    // Only the first characters matter: a reply larger than the buffer is read as far as it goes.
    if (result != 0 && result != SERVER_MORE_DATA) {
        reply->clear();
        return result;
    }
    reply->assign(buffer, size < sizeof(buffer) ? size : sizeof(buffer));
    return 0;
}

int32_t CServerKeeper::QueryStatus(const char* cgi, uint32_t extraRequests, std::string* status) {
    std::string reply;
    int32_t result = ReadReply(cgi, &reply);
    *status = StatusOf(reply);
    for (uint32_t extra = 0; result == 0 && *status == kInProgress && extra < extraRequests; ++extra) {
        Sleep(services_.waits.statusPauseMs);
        result = ReadReply(cgi, &reply);
        *status = StatusOf(reply);
    }
    return result;
}

int32_t CServerKeeper::QueryDdnsUpdateStatus(uint32_t* updated) {
    static const JobStatusCodes kCodes = {SERVER_KEEPER_E_DDNS_STATUS_01, SERVER_KEEPER_E_DDNS_STATUS_02,
                                          SERVER_KEEPER_E_DDNS_IN_PROGRESS, SERVER_KEEPER_E_DDNS_STATUS_OTHER,
                                          SERVER_KEEPER_E_DDNS_NO_STATUS};
    std::string status;
    const int32_t result = QueryStatus("/cgi-bin/admin/ddnsupdate_stat.cgi", kFewExtraRequests, &status);
    return JobResult(result, status, kCodes, updated);
}

int32_t CServerKeeper::QueryUpnpPortForwardingStatus(uint32_t* forwarded) {
    static const JobStatusCodes kCodes = {SERVER_KEEPER_E_UPNP_STATUS_01, SERVER_KEEPER_E_UPNP_STATUS_02,
                                          SERVER_KEEPER_E_UPNP_IN_PROGRESS, SERVER_KEEPER_E_UPNP_STATUS_OTHER,
                                          SERVER_KEEPER_E_UPNP_NO_STATUS};
    std::string status;
    const int32_t result = QueryStatus("/cgi-bin/admin/upnppf_stat.cgi", kFewExtraRequests, &status);
    return JobResult(result, status, kCodes, forwarded);
}

int32_t CServerKeeper::QueryConnectionType(uint32_t* direct) {
    std::string status;
    const int32_t result = QueryStatus("/cgi-bin/admin/net_conn_type.cgi", kManyExtraRequests, &status);
    *direct = 0;
    if (result != 0)
        return result;
    if (status == "01")
        return 0;
    *direct = 1;
    return status == "00" ? 0 : OS_FAIL;
}

int32_t CServerKeeper::QueryPppoeStatus(uint32_t* state) {
    std::string status;
    const int32_t result = QueryStatus("/cgi-bin/admin/pppoe_stat.cgi", kManyExtraRequests, &status);
    if (result == SERVER_E_CGI_MISSING) {
        *state = kPppoeNoStatus;
        return 0;
    }
    if (result != 0)
        return result;
    if (status == "00")
        *state = kPppoeConnected;
    else if (status == "01")
        *state = kPppoeState01;
    else if (status == "02")
        *state = kPppoeState02;
    else if (status == kInProgress)
        *state = kPppoeStillConnecting;
    else
        *state = kPppoeStateOther;
    return 0;
}

int32_t CServerKeeper::PutPppoeAccount(uint32_t networkType, const std::string& user,
                                       const std::string& password) {
    int32_t result = 0;
    const std::string escapedUser = Escaped(user, &result);
    if (result != 0)
        return result;
    const std::string escapedPassword = Escaped(password, &result);
    if (result != 0)
        return result;
    // Parameter-model devices name the account and spell the type their own way; the other devices take
    // the type as a number.
    std::string url;
    if (parameterModel_) {
        url = std::string("/cgi-bin/admin/setparam.cgi?network_type=") + (networkType == 0 ? "lan" : "pppoe") +
              "&network_pppoe_user=" + escapedUser + "&network_pppoe_pass=" + escapedPassword;
    } else {
        url = "/cgi-bin/admin/setparam.cgi?network_type=" + std::to_string(networkType) +
              "&network_pppoeuser=" + escapedUser + "&network_pppoepass=" + escapedPassword;
    }
    return ServerManager_SendCommandBlock(manager_, url.c_str(), 0);
}

int32_t CServerKeeper::RunPppoeTest(std::string* status) {
    int32_t result = ServerManager_SendCommandBlock(manager_, "/cgi-bin/admin/pppoe_test_stop.cgi", 0);
    if (result == 0)
        result = ServerManager_SendCommandBlock(manager_, "/cgi-bin/admin/pppoe_test_start.cgi", 0);
    std::string reply;
    if (result == 0)
        result = ReadReply("/cgi-bin/admin/pppoe_test_getresult.cgi", &reply);
    *status = StatusOf(reply);
    for (uint32_t read = 0; result == 0 && (reply.empty() || *status == kPppoeTesting) && read < kPppoeTestReads;
         ++read) {
        Sleep(services_.waits.pppoePollPauseMs);
        result = ReadReply("/cgi-bin/admin/pppoe_test_getresult.cgi", &reply);
        *status = StatusOf(reply);
    }
    return result;
}

int32_t CServerKeeper::TestPppoeAccount(const std::string& user, const std::string& password,
                                        uint32_t* success) {
    *success = 0;
    const uint32_t kPppoeType = 1;
    int32_t result = PutPppoeAccount(kPppoeType, user, password);
    if (result != 0)
        return result;
    std::string status;
    const int32_t testResult = RunPppoeTest(&status);
    // The device's own account goes back whatever the test did; the first failure is the one reported.
    const int32_t putBack = PutPppoeAccount(loadedPppoe_.networkType, loadedPppoe_.user, loadedPppoe_.password);
    if (testResult != 0)
        return testResult;
    if (putBack != 0)
        return putBack;
    result = PppoeTestResult(status);
    *success = result == 0 ? 1 : 0;
    return result;
}
