// The service's DNS resolver.
#include "devctl/porting/async_resolver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/random.h>

#include <cstring>

#include "devctl/porting/async_internal.h"
#include "devctl/porting/dns_message.h"

namespace {

// UDP port the DNS servers listen on; queries are sent to it, and FromOneOfOurServers accepts
// replies only from it.
constexpr uint16_t kDnsPort = 53;
constexpr size_t kMaxReplySize = 1500;

// The two queries of a lookup, in the order their addresses are tried.
constexpr uint16_t kQueryTypes[2] = {DNS_TYPE_A, DNS_TYPE_AAAA};
// Address bytes per query, indexed like kQueryTypes: index 0 (A) gives 4 and index 1 (AAAA) gives
// 16, which Conclude uses to pick the address family.
constexpr size_t kAddressLength[2] = {4, 16};

uint16_t RandomQueryId(AsyncService* service) {
    // Unpredictable identifiers make a forged answer from off the path a guess of one in 65536.
    uint16_t id = 0;
    // When getrandom cannot deliver both bytes at once, the service's counter is incremented
    // instead, so identifiers still differ from one query to the next.
    if (getrandom(&id, sizeof id, GRND_NONBLOCK) != sizeof id)
        id = ++service->nextQueryId;
    return id;
}

// A datagram counts only when it came over IPv4, from port 53, and from an address in the
// service's list. Both sides are in network byte order, so they are compared without conversion.
bool FromOneOfOurServers(const AsyncService* service, const sockaddr_storage& sender) {
    if (sender.ss_family != AF_INET)
        return false;
    const auto& from = reinterpret_cast<const sockaddr_in&>(sender);
    if (from.sin_port != htons(kDnsPort))
        return false;
    for (uint32_t i = 0; i < service->dnsServerCount; ++i) {
        if (service->dnsServers[i] == from.sin_addr.s_addr)
            return true;
    }
    return false;
}

// Fills the next of the connection's two candidate slots. Conclude resets candidateCount first and
// adds at most one address per query, so the index stays below two.
void AddCandidate(AsyncConnection* connection, int family, const uint8_t* address, uint16_t port) {
    AsyncAddress& candidate = connection->candidates[connection->candidateCount++];
    std::memset(&candidate, 0, sizeof candidate);
    if (family == AF_INET) {
        auto& v4 = reinterpret_cast<sockaddr_in&>(candidate.address);
        v4.sin_family = AF_INET;
        v4.sin_port = htons(port);
        std::memcpy(&v4.sin_addr, address, 4);
        candidate.length = sizeof v4;
    } else {
        auto& v6 = reinterpret_cast<sockaddr_in6&>(candidate.address);
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(port);
        std::memcpy(&v6.sin6_addr, address, 16);
        candidate.length = sizeof v6;
    }
}

} // namespace

// State of one lookup, held in a pool block that the connection owns through connection->lookup.
// Index 0 belongs to the A query and index 1 to the AAAA query throughout.
struct DnsLookup {
    OSSocketHandle socket;
    uint16_t port;
    uint16_t ids[2];
    DnsReplyKind outcomes[2]; // DNS_REPLY_IGNORED while still waiting
    uint8_t addresses[2][16];
};

extern "C" DnsReplyKind DnsReply_Read(const uint8_t* packet, size_t length, uint16_t id, uint16_t type,
                                      uint8_t outAddress[16]) {
    DnsHeader header{};
    // Any mismatch with the query (identifier, response bit, exactly one question) leaves the
    // lookup waiting rather than ending it.
    if (packet == nullptr || outAddress == nullptr || length < DNS_MIN_REPLY_SIZE ||
        DnsMessage_ReadHeader(packet, length, &header) != 0 || header.id != id ||
        !(header.flags & DNS_FLAG_RESPONSE) || header.questionCount != 1)
        return DNS_REPLY_IGNORED;
    size_t offset = DNS_HEADER_SIZE;
    uint16_t questionType = 0;
    // The echoed question must carry the asked type, so a reply can only settle the query of its
    // own type.
    if (DnsMessage_SkipQuestion(packet, length, &offset, &questionType) != 0 || questionType != type)
        return DNS_REPLY_IGNORED;
    // Response codes are judged only after the reply is known to answer this query, so an error
    // code in an unrelated packet cannot end the lookup.
    const uint16_t responseCode = DnsMessage_ResponseCode(&header);
    if (responseCode == DNS_RCODE_FORMAT_ERROR)
        return DNS_REPLY_FORMAT_ERROR;
    if (responseCode != 0)
        return DNS_REPLY_FAILED;
    const size_t wanted = type == DNS_TYPE_AAAA ? 16 : 4;
    // The first record of the asked type with the exact data length wins, for example 4 bytes for
    // A. Other records are read past, and a malformed record before the decisive one makes the
    // whole reply IGNORED.
    for (uint16_t i = 0; i < header.answerCount; ++i) {
        DnsRecord record{};
        if (DnsMessage_ReadRecord(packet, length, &offset, &record) != 0)
            return DNS_REPLY_IGNORED;
        if (record.type == type && record.dataLength == wanted) {
            std::memcpy(outAddress, packet + record.dataOffset, wanted);
            return DNS_REPLY_ADDRESS;
        }
    }
    return DNS_REPLY_NO_ADDRESS;
}

namespace {

// Both answers are in, or the time is up: the connection gets its addresses (IPv4 first) and connects, or
// its Open ends with the reason none was found.
void Conclude(AsyncConnection* connection) {
    DnsLookup* lookup = connection->lookup;
    connection->candidateCount = 0;
    connection->candidateNext = 0;
    bool formatError = false;
    bool failed = false;
    for (size_t i = 0; i < 2; ++i) {
        switch (lookup->outcomes[i]) {
        case DNS_REPLY_ADDRESS:
            AddCandidate(connection, kAddressLength[i] == 4 ? AF_INET : AF_INET6, lookup->addresses[i],
                         lookup->port);
            break;
        case DNS_REPLY_FORMAT_ERROR:
            formatError = true;
            break;
        case DNS_REPLY_NO_ADDRESS:
            break;
        case DNS_REPLY_IGNORED: // no answer in time
        case DNS_REPLY_FAILED:
            failed = true;
            break;
        }
    }
    // A format error outranks the other outcomes: {FAILED, FORMAT_ERROR} gives OS_E_DNS_FORMAT,
    // {NO_ADDRESS, FAILED} gives OS_E_TIMEOUT, and {NO_ADDRESS, NO_ADDRESS} gives OS_E_UNRESOLVED.
    // ConnectNext receives this code for when it has no address left to try.
    const int32_t failure = formatError ? OS_E_DNS_FORMAT : failed ? OS_E_TIMEOUT : OS_E_UNRESOLVED;
    AsyncConnection_ConnectNext(connection, failure); // frees the lookup on its way
}

} // namespace

int32_t DnsLookup_Start(AsyncConnection* connection, const char* host, uint16_t port) {
    AsyncService* service = connection->service;
    // With no servers configured the Open fails at once, before anything is allocated.
    if (service->dnsServerCount == 0)
        return OS_E_UNRESOLVED;
    // Both queries are built before anything is allocated, so a host name the builder rejects
    // leaves nothing to undo.
    uint8_t queries[2][DNS_MAX_QUERY_SIZE];
    size_t queryLengths[2] = {0, 0};
    uint16_t ids[2];
    for (size_t i = 0; i < 2; ++i) {
        ids[i] = RandomQueryId(service);
        if (DnsMessage_BuildQuery(host, ids[i], kQueryTypes[i], queries[i], &queryLengths[i]) != 0)
            return OS_E_UNRESOLVED;
    }
    void* block = nullptr;
    int32_t result = AsyncService_AllocBlock(service, sizeof(DnsLookup), &block);
    if (result != OS_OK)
        return result;
    auto* lookup = static_cast<DnsLookup*>(block);
    lookup->port = port;
    std::memcpy(lookup->ids, ids, sizeof ids);
    result = OSSocket_Create(&lookup->socket, 1, 1, 0, 0, 0);
    if (result != OS_OK) {
        // The block is freed directly because it is not yet attached to the connection.
        AsyncService_FreeBlock(service, &block);
        return result;
    }
    // The lookup is attached before sending, so from the next pass on the reactor polls its socket
    // with POLLIN.
    connection->lookup = lookup;
    connection->state = ASYNC_RESOLVING;
    bool sentAny = false;
    // Every query goes to every server, so two servers receive four datagrams in all; the first
    // decisive reply for each query settles it.
    for (uint32_t s = 0; s < service->dnsServerCount; ++s) {
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(kDnsPort);
        server.sin_addr.s_addr = service->dnsServers[s];
        for (size_t i = 0; i < 2; ++i) {
            if (OSSocket_SendTo(lookup->socket, reinterpret_cast<const sockaddr*>(&server), sizeof server,
                                queries[i], static_cast<uint32_t>(queryLengths[i])) == OS_OK)
                sentAny = true;
        }
    }
    if (!sentAny) {
        // Drop closes the lookup through the connection and leaves the connection idle; the caller
        // then ends the Open with the returned code.
        AsyncConnection_Drop(connection);
        return OS_E_TIMEOUT; // no server could be asked: a failure other than response code 1
    }
    return OS_OK;
}

OSSocketHandle DnsLookup_Socket(const AsyncConnection* connection) {
    return connection->lookup != nullptr ? connection->lookup->socket : OS_INVALID_SOCKET;
}

void DnsLookup_OnReadable(AsyncConnection* connection) {
    DnsLookup* lookup = connection->lookup;
    if (lookup == nullptr)
        return;
    uint8_t reply[kMaxReplySize];
    // Reads until a read fails, so one readable event consumes every datagram already queued.
    for (;;) {
        uint32_t size = sizeof reply;
        sockaddr_storage sender{};
        const int32_t result = OSSocket_RecvFrom(lookup->socket, nullptr, &sender, reply, &size);
        if (result != OS_OK && result != OS_E_PEER_CLOSED)
            break; // nothing more waiting (or a failed read, which the next readable pass retries)
        // OS_E_PEER_CLOSED is treated as an empty datagram and skipped, and the loop goes on
        // reading.
        if (result != OS_OK || !FromOneOfOurServers(connection->service, sender))
            continue; // an empty datagram, or one from a stranger
        // Each datagram is offered to every slot still waiting. A slot keeps the first outcome
        // that is not IGNORED, so later answers from other servers change nothing.
        for (size_t i = 0; i < 2; ++i) {
            if (lookup->outcomes[i] == DNS_REPLY_IGNORED)
                lookup->outcomes[i] =
                    DnsReply_Read(reply, size, lookup->ids[i], kQueryTypes[i], lookup->addresses[i]);
        }
    }
    // Until both slots are decided, the lookup waits for more datagrams or for the Open's
    // deadline.
    if (lookup->outcomes[0] != DNS_REPLY_IGNORED && lookup->outcomes[1] != DNS_REPLY_IGNORED)
        Conclude(connection);
}

// The deadline settles whatever has arrived: slots still IGNORED count as failed in Conclude,
// which gives OS_E_TIMEOUT unless a format error was seen.
void DnsLookup_OnDeadline(AsyncConnection* connection) {
    if (connection->lookup != nullptr)
        Conclude(connection);
}

void DnsLookup_Free(AsyncConnection* connection) {
    if (connection->lookup == nullptr)
        return;
    OSSocket_Close(&connection->lookup->socket);
    void* block = connection->lookup;
    // The pointer is cleared before the block returns to the pool, so DnsLookup_Socket and a
    // second Free see no lookup.
    connection->lookup = nullptr;
    AsyncService_FreeBlock(connection->service, &block);
}

namespace {

struct DnsServerList {
    const uint32_t* servers;
    uint32_t count;
};

// Runs on the service thread, which also sends the queries, so the server list never changes while
// DnsLookup_Start is sending.
int32_t SetDnsServersOnServiceThread(AsyncService* service, void* data, uint32_t) {
    const auto* list = static_cast<const DnsServerList*>(data);
    // The list is clamped, so a list of six keeps only the first four.
    service->dnsServerCount = list->count < ASYNC_MAX_DNS_SERVERS ? list->count : ASYNC_MAX_DNS_SERVERS;
    std::memcpy(service->dnsServers, list->servers, service->dnsServerCount * sizeof(uint32_t));
    return OS_OK;
}

} // namespace

int32_t AsyncService_SetDnsServers(AsyncService* service, const uint32_t* servers, uint32_t count) {
    if (service == nullptr || (servers == nullptr && count != 0))
        return OS_E_BAD_ARGUMENT;
    // The list lives on this stack. AsyncService_Call returns only after the function has run
    // (directly on the service thread, or queued and waited for), or after refusing it, so the
    // pointer stays valid throughout.
    DnsServerList list{servers, count};
    return AsyncService_Call(service, SetDnsServersOnServiceThread, &list, 0, 0);
}
