// setrova-cli netenv: the PC's adapters with the addresses the program works with, the DNS servers, and
// whether the Internet answers through one of them, as the network analysis decides it.
#include <arpa/inet.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/json_text.h"
#include "netenv/net_utility.h"
#include "netenv/netenv_detector.h"
#include "platform/resolver_config.h"

namespace {

constexpr const char* kUsage = "usage: setrova-cli netenv [--json]\n";
constexpr uint32_t kMaxDnsServers = 16;

const char* TypeName(uint32_t type) {
    static const char* const kNames[] = {"unknown", "other", "Ethernet", "token ring",
                                         "FDDI",    "PPP",   "loopback", "SLIP"};
    return type < sizeof kNames / sizeof kNames[0] ? kNames[type] : "unknown";
}

std::string HardwareText(const NetenvAdapter& adapter) {
    const uint32_t shown = adapter.hardwareAddressLength < NETENV_HWADDR_COPIED
                               ? adapter.hardwareAddressLength
                               : NETENV_HWADDR_COPIED;
    std::string text;
    for (uint32_t i = 0; i < shown; ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, i ? ":%02x" : "%02x", adapter.hardwareAddress[i]);
        text += pair;
    }
    return text;
}

std::string DottedText(uint32_t address) {
    char text[INET_ADDRSTRLEN];
    in_addr value{};
    value.s_addr = address;
    inet_ntop(AF_INET, &value, text, sizeof text);
    return text;
}

struct InternetCheck {
    std::vector<uint32_t> dnsServers;
    bool dnsServersRead = false;
    int reachedThrough = -1; // index into dnsServers
};

// Asks each DNS server in order whether the Internet answers through it, passing over private servers when
// the PC has a public address, and stops at the first that leads out.
InternetCheck CheckInternet(const NetenvAdapter* table) {
    InternetCheck check;
    uint32_t servers[kMaxDnsServers];
    uint32_t count = 0;
    check.dnsServersRead = Platform_GetDnsServers(nullptr, servers, kMaxDnsServers, &count) == 0;
    if (!check.dnsServersRead)
        return check;
    check.dnsServers.assign(servers, servers + count);

    uint32_t publicFound = 0;
    int32_t publicAdapter = -1, publicAddress = -1;
    NetenvDetector_HasPublicIP(table, &publicFound, &publicAdapter, &publicAddress);
    for (size_t i = 0; i < check.dnsServers.size(); ++i) {
        const std::string server = DottedText(check.dnsServers[i]);
        if (publicFound && NetenvDetector_IsPrivateIP(server.c_str()))
            continue;
        uint32_t connected = 0;
        if (NetenvDetector_IsConnectToInternet(&connected, server.c_str()) == NETENV_OK && connected) {
            check.reachedThrough = static_cast<int>(i);
            break;
        }
    }
    return check;
}

void PrintText(const NetenvAdapter* table, uint32_t count, const InternetCheck& check) {
    std::printf("Adapters: %u\n", count);
    for (uint32_t i = 0; i < count; ++i) {
        const NetenvAdapter& adapter = table[i];
        const std::string hardware = HardwareText(adapter);
        std::printf("  %u %s  type %s  hardware %s  DHCP %s  gateway %s\n", adapter.interfaceIndex,
                    adapter.name, TypeName(adapter.type), hardware.empty() ? "-" : hardware.c_str(),
                    adapter.dhcpEnabled ? "yes" : "no", adapter.gateway ? adapter.gatewayText : "-");
        for (uint32_t j = 0; j < adapter.addressCount; ++j) {
            const NetenvAddressEntry& entry = adapter.addresses[j];
            std::printf("      %s mask %s  %s%s\n", entry.addressText, entry.maskText,
                        entry.isPublic ? "public" : "private", entry.linkLocal ? ", link-local" : "");
        }
    }
    std::printf("DNS servers:");
    if (!check.dnsServersRead)
        std::printf(" (resolver configuration unreadable)");
    else if (check.dnsServers.empty())
        std::printf(" none");
    for (uint32_t server : check.dnsServers)
        std::printf(" %s", DottedText(server).c_str());
    if (check.reachedThrough >= 0)
        std::printf("\nInternet: reached through DNS server %s\n",
                    DottedText(check.dnsServers[check.reachedThrough]).c_str());
    else
        std::printf("\nInternet: not reached\n");
}

void PrintJson(const NetenvAdapter* table, uint32_t count, const InternetCheck& check) {
    std::printf("{\"adapters\":[");
    for (uint32_t i = 0; i < count; ++i) {
        const NetenvAdapter& adapter = table[i];
        std::printf(
            "%s{\"index\":%u,\"name\":%s,\"type\":%s,\"hardwareAddress\":%s,\"dhcp\":%s,\"gateway\":%s,"
            "\"addresses\":[",
            i ? "," : "", adapter.interfaceIndex, JsonString(adapter.name).c_str(),
            JsonString(TypeName(adapter.type)).c_str(), JsonString(HardwareText(adapter)).c_str(),
            JsonBool(adapter.dhcpEnabled),
            adapter.gateway ? JsonString(adapter.gatewayText).c_str() : "null");
        for (uint32_t j = 0; j < adapter.addressCount; ++j) {
            const NetenvAddressEntry& entry = adapter.addresses[j];
            std::printf("%s{\"address\":\"%s\",\"mask\":\"%s\",\"linkLocal\":%s,\"public\":%s}", j ? "," : "",
                        entry.addressText, entry.maskText, JsonBool(entry.linkLocal),
                        JsonBool(entry.isPublic));
        }
        std::printf("]}");
    }
    std::printf("],\"dnsServers\":[");
    for (size_t i = 0; i < check.dnsServers.size(); ++i)
        std::printf("%s\"%s\"", i ? "," : "", DottedText(check.dnsServers[i]).c_str());
    std::printf("],\"internet\":{\"connected\":%s,\"dnsServer\":", JsonBool(check.reachedThrough >= 0));
    if (check.reachedThrough >= 0)
        std::printf("\"%s\"}}\n", DottedText(check.dnsServers[check.reachedThrough]).c_str());
    else
        std::printf("null}}\n");
}

} // namespace

int RunNetenvCommand(int argc, char** argv) {
    bool json = false;
    for (int i = 0; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--json")) {
            json = true;
        } else if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::printf("%s", kUsage);
            return 0;
        } else {
            std::fprintf(stderr, "setrova-cli netenv: unknown option \"%s\"\n%s", argv[i], kUsage);
            return 2;
        }
    }

    NetenvAdapter* table = nullptr;
    uint32_t count = 0;
    const int32_t result = NetenvDetector_GetAdapterTable(&table, &count);
    if (result != NETENV_OK) {
        std::fprintf(stderr, "setrova-cli netenv: %s (0x%08X)\n", NetenvResult_Text(result),
                     static_cast<unsigned>(result));
        return 1;
    }
    const InternetCheck check = CheckInternet(table);
    if (!check.dnsServersRead)
        std::fprintf(stderr, "setrova-cli netenv: the resolver configuration could not be read\n");
    if (json)
        PrintJson(table, count, check);
    else
        PrintText(table, count, check);
    NetenvDetector_FreeAdapterTable(&table);
    return 0;
}
