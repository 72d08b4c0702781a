// setrova-cli status: asks a device how one of its background jobs stands (DDNS update, UPnP port
// forwarding, PPPoE) or how it is connected, through the server keeper's status queries.
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/json_text.h"
#include "cli/keeper_session.h"

namespace {

const KeeperCommand kStatus = {
    "status",
    "usage: setrova-cli status ddns|upnp|pppoe|conntype  --mac MAC | --host HOST  [--json] [--yes] "
    "[--seconds S]\n"
    "                          [connection options]\n"
    "  Asks the device one status, as the access information of the wizard does:\n"
    "    ddns      whether its last DDNS update succeeded\n"
    "    upnp      whether the router forwards its ports (UPnP port forwarding)\n"
    "    pppoe     the state of its PPPoE connection\n"
    "    conntype  whether it is connected directly or behind a router\n"
    "  A device still busy with the job is asked again once a second, a few times (ddns, upnp) or for up to\n"
    "  about eight minutes (pppoe, conntype). Exit status 0 whenever the device answered, whatever the\n"
    "  answer; the code's exit status when it did not.\n"};

// The words of a PPPoE state, by its number.
const char* const kPppoeStates[] = {"connected",
                                    "failed",
                                    "disabled",
                                    "unknown (the device answered with an unlisted status)",
                                    "not supported by the device",
                                    "still connecting"};

// One status query: its word on the command line, the keeper's query, and how its answer reads.
struct StatusQuery {
    const char* word;
    int32_t (CServerKeeper::*run)(uint32_t* value);
    const char* valueName; // the JSON member of the flag or state
    bool isState;          // a state number rather than a flag
    // Whether the device answered: a failed request is reported as a failure, an answer in any case as
    // the status.
    bool (*answered)(int32_t code, uint32_t value);
    const char* (*words)(int32_t code, uint32_t value);
};

// DDNS and UPnP: the keeper's own codes stand for the device's answers (a status other than "00", or no
// such status page); any other code is a failed request.
bool JobAnswered(int32_t code, uint32_t) {
    return code == 0 || SERVER_KEEPER_RESULT_IS_OWN(code);
}

// Connection type: the keeper raises the flag only once the device answered; an answer it does not list
// comes with the flag raised and a failure code.
bool ConnectionTypeAnswered(int32_t code, uint32_t direct) {
    return code == 0 || direct != 0;
}

// PPPoE: every answer, a missing status page too, is a state with code 0.
bool PppoeAnswered(int32_t code, uint32_t) {
    return code == 0;
}

const StatusQuery kQueries[] = {
    {"ddns", &CServerKeeper::QueryDdnsUpdateStatus, "updated", false, JobAnswered,
     [](int32_t, uint32_t updated) { return updated ? "updated" : "not updated"; }},
    {"upnp", &CServerKeeper::QueryUpnpPortForwardingStatus, "forwarded", false, JobAnswered,
     [](int32_t, uint32_t forwarded) { return forwarded ? "ports forwarded" : "ports not forwarded"; }},
    {"pppoe", &CServerKeeper::QueryPppoeStatus, "state", true, PppoeAnswered,
     [](int32_t, uint32_t state) {
         return state < sizeof kPppoeStates / sizeof kPppoeStates[0] ? kPppoeStates[state] : "unknown";
     }},
    {"conntype", &CServerKeeper::QueryConnectionType, "direct", false, ConnectionTypeAnswered,
     [](int32_t code, uint32_t direct) {
         return code != 0 ? "unknown" : direct ? "direct" : "behind a router";
     }},
};

void PrintAnswer(const StatusQuery& query, int32_t code, uint32_t value, bool json) {
    const char* words = query.words(code, value);
    if (!json) {
        std::printf("%s: %s\n%s\n", query.word, words, KeeperResultLine(code).c_str());
        return;
    }
    // A flag raised together with a failure code is an answer the keeper does not list (an unknown
    // connection type): undecided, so null.
    const bool undecided = code != 0 && value != 0;
    const std::string valueJson = query.isState ? std::to_string(value)
                                  : undecided   ? "null"
                                                : JsonBool(value != 0);
    std::printf("{\"query\": %s, %s: %s, \"status\": %s, %s}\n", JsonString(query.word).c_str(),
                JsonString(query.valueName).c_str(), valueJson.c_str(), JsonString(words).c_str(),
                KeeperResultJson(code).c_str());
}

} // namespace

int RunStatusCommand(int argc, char** argv) {
    KeeperOptions options;
    const StatusQuery* query = nullptr;
    const auto takeQuery = [&query](int, char** args, int* index, std::string* error) {
        const std::string word = args[*index];
        if (word.rfind("-", 0) == 0)
            return 0;
        for (const StatusQuery& candidate : kQueries) {
            if (word == candidate.word && query == nullptr) {
                query = &candidate;
                return 1;
            }
        }
        *error = query ? "name one status only" : "the status is one of ddns, upnp, pppoe, conntype";
        return -1;
    };
    bool done = false;
    if (int status = ParseKeeperArguments(kStatus, argc, argv, takeQuery, &options, &done);
        status != 0 || done)
        return status;
    if (query == nullptr)
        return KeeperUsageError(kStatus, "name the status: ddns, upnp, pppoe or conntype");

    CKeeperSession session;
    if (int status = session.Open(kStatus.name, options))
        return status;
    uint32_t value = 0;
    const int32_t code = (session.keeper().*query->run)(&value);
    if (!query->answered(code, value))
        return ReportKeeperFailure(kStatus.name, "the status query failed", code);
    PrintAnswer(*query, code, value, options.json);
    return 0;
}
