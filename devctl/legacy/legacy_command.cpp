/*
 * Sends one CGI command to a legacy device and copies its reply into the caller's bounded buffer.
 * The URL is split at its first '?' so that a POST can send the query as its body while a GET
 * sends the URL whole.
 */
#include "devctl/legacy/legacy_command.h"

#include <string.h>

#include <string>

#include "base/os_result.h"
#include "devctl/legacy/legacy_transport.h"

int32_t LegacyCommand_Send(const ServerInfo* info, const char* url, int post, char* reply, uint32_t* inOutSize) {
    if (!info || !url || (reply && (!inOutSize || *inOutSize == 0)))
        return OS_E_BAD_ARGUMENT;
    const char* query = strchr(url, '?');
    const std::string path = query ? std::string(url, query) : std::string(url);
    const std::string body = query ? std::string(query + 1) : std::string();
    LegacyReply answer{};
    int32_t result = LegacyTransport_HttpRequest(info, post ? path.c_str() : url, post ? body.c_str() : nullptr,
                                                 &answer);
    if (result == OS_OK && reply) {
        // One byte is kept for the NUL. For example, with *inOutSize 8 there is room for 7: a
        // 7-byte body is copied whole but still gives LEGACY_MORE_DATA, while a 6-byte body gives
        // OS_OK with *inOutSize 6.
        const size_t room = *inOutSize - 1;
        const size_t copied = answer.size < room ? answer.size : room;
        memcpy(reply, answer.data, copied);
        reply[copied] = '\0';
        *inOutSize = static_cast<uint32_t>(copied);
        if (answer.size >= room)
            result = LEGACY_MORE_DATA;
    }
    // The transport's reply is released on every path, including a failed request.
    LegacyReply_Release(&answer);
    return result;
}
