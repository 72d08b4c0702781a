// The IPv4 name servers of a resolver configuration file.
#include "base/resolver_config.h"

#include <arpa/inet.h>

#include <fstream>
#include <sstream>
#include <string>

#include "base/os_result.h"

int32_t Platform_GetDnsServers(const char* path, uint32_t* outServers, uint32_t capacity,
                               uint32_t* outCount) {
    if (outCount == nullptr || (outServers == nullptr && capacity != 0))
        return OS_E_BAD_ARGUMENT;
    *outCount = 0;
    std::ifstream file(path != nullptr ? path : PLATFORM_RESOLV_CONF);
    if (!file)
        return OS_FAIL;
    std::string line;
    while (*outCount < capacity && std::getline(file, line)) {
        // As the C library reads the file: the keyword starts the line, its first word after it is the
        // server, and anything else on the line, a comment included, is ignored.
        std::istringstream words(line);
        std::string keyword;
        std::string server;
        if (!(words >> keyword >> server) || keyword != "nameserver")
            continue;
        in_addr address{};
        if (inet_pton(AF_INET, server.c_str(), &address) == 1)
            outServers[(*outCount)++] = address.s_addr;
    }
    return OS_OK;
}
