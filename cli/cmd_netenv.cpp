// setrova-cli netenv: the PC's adapters with the addresses the program works with, the DNS servers, and
// the network keeper's analysis: whether the Internet answers through one of them, the network type, the
// adapter and address the program treats as the PC's own, and whether the router is an Internet Gateway
// Device. With --install-linklocal it installs link-local access, shows what it added, and removes it again
// when it is interrupted (Ctrl-C, TERM, HUP).
#include <arpa/inet.h>
#include <net/if.h>
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/resolver_config.h"
#include "cli/commands.h"
#include "cli/json_text.h"
#include "keeper/network_keeper.h"
#include "netadmin/netadmin_client.h"
#include "netenv/dotted_text.h"
#include "upnp/netenv_support_igd.h"

namespace {

// Builds a network keeper, runs its analysis once, reads the resolver's DNS servers and prints the
// adapters, the DNS servers, the Internet verdict, the network type, the chosen adapter and the
// IGD result, as text or as JSON. With --install-linklocal, the three termination signals are
// blocked before the keeper exists and the keeper gets a network-admin client. After printing, the
// process waits for one of those signals with sigwait and then removes what it installed. Only
// that path changes the network; without it the command only reads.
constexpr const char* kUsage = "usage: setrova-cli netenv [--json] [--install-linklocal]\n";

const char* TypeName(uint32_t type) {
    static const char* const kNames[] = {"unknown", "other", "Ethernet", "token ring",
                                         "FDDI",    "PPP",   "loopback", "SLIP"};
    // The table holds eight names for types 0 to 7; a type of 8 or more prints unknown instead of
    // reading past it.
    return type < sizeof kNames / sizeof kNames[0] ? kNames[type] : "unknown";
}

std::string HardwareText(const NetenvAdapter& adapter) {
    // At most NETENV_HWADDR_COPIED bytes are kept, so a longer reported length is cut to that
    // many. For example, the bytes 0a 0b 0c give "0a:0b:0c", and a length of 0 gives an empty
    // string, which the text output prints as -.
    const uint32_t shown = adapter.hardwareAddressLength < NETENV_HWADDR_COPIED
                               ? adapter.hardwareAddressLength
                               : NETENV_HWADDR_COPIED;
    std::string text;
    for (uint32_t i = 0; i < shown; ++i) {
        // Four bytes hold the colon, two hex digits and the terminating NUL.
        char pair[4];
        std::snprintf(pair, sizeof pair, i ? ":%02x" : "%02x", adapter.hardwareAddress[i]);
        text += pair;
    }
    return text;
}

struct InternetCheck {
    std::vector<uint32_t> dnsServers;
    bool dnsServersRead = false;
    uint32_t reachedThrough = 0; // the DNS server through which the Internet answered, 0 when none
};

// The DNS servers as the resolver configuration lists them, and the analysis's verdict on them.
InternetCheck ReadInternetCheck(const CNetworkKeeper& keeper) {
    InternetCheck check;
    uint32_t servers[kMaxDnsServers];
    uint32_t count = 0;
    // servers and count are used only when the read succeeded.
    check.dnsServersRead = Platform_GetDnsServers(nullptr, servers, kMaxDnsServers, &count) == 0;
    if (check.dnsServersRead)
        check.dnsServers.assign(servers, servers + count);
    // internetDns is taken only when the keeper reports a connection; otherwise reachedThrough
    // stays 0, which both printers show as not reached.
    if (keeper.Connected())
        check.reachedThrough = keeper.Information().internetDns;
    return check;
}

const char* IgdText(const CNetworkKeeper& keeper) {
    if (!keeper.IgdChecked())
        return "not checked";
    return keeper.IgdSupported() ? "yes" : "no";
}

// The chosen adapter and address, or null when the choice holds no address.
const NetenvAddressEntry* ChosenEntry(const CNetworkKeeper& keeper) {
    // An address index at or past the adapter's addressCount means no address was chosen and
    // yields null, which the printers show as - or null.
    const NetenvAdapter& adapter = keeper.AdapterTable()[keeper.ChosenAdapter()];
    return keeper.ChosenAddress() < adapter.addressCount ? &adapter.addresses[keeper.ChosenAddress()]
                                                         : nullptr;
}

void PrintText(const CNetworkKeeper& keeper, const InternetCheck& check) {
    const NetenvAdapter* table = keeper.AdapterTable();
    const uint32_t count = keeper.AdapterCount();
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
    // An unreadable configuration and an empty one are told apart; servers are listed only when
    // some were read.
    if (!check.dnsServersRead)
        std::printf(" (resolver configuration unreadable)");
    else if (check.dnsServers.empty())
        std::printf(" none");
    for (uint32_t server : check.dnsServers)
        std::printf(" %s", DottedText(server).c_str());
    if (check.reachedThrough != 0)
        std::printf("\nInternet: reached through DNS server %s\n", DottedText(check.reachedThrough).c_str());
    else
        std::printf("\nInternet: not reached\n");
    // The raw number is printed next to the words NetworkTypeMeaning gives for it.
    std::printf("Network type: %u (%s)\n", keeper.NetworkType(), NetworkTypeMeaning(keeper.NetworkType()));
    const NetenvAddressEntry* chosen = ChosenEntry(keeper);
    std::printf("Chosen adapter: %s  address %s\n", keeper.AdapterTable()[keeper.ChosenAdapter()].name,
                chosen ? chosen->addressText : "-");
    std::printf("Router is an Internet Gateway Device: %s\n", IgdText(keeper));
}

void PrintJson(const CNetworkKeeper& keeper, const InternetCheck& check) {
    const NetenvAdapter* table = keeper.AdapterTable();
    const uint32_t count = keeper.AdapterCount();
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
    const NetenvAddressEntry* chosen = ChosenEntry(keeper);
    std::printf("],\"networkType\":{\"value\":%u,\"meaning\":%s},\"chosen\":{\"adapter\":%s,\"address\":%s},"
                "\"igd\":%s",
                keeper.NetworkType(), JsonString(NetworkTypeMeaning(keeper.NetworkType())).c_str(),
                JsonString(table[keeper.ChosenAdapter()].name).c_str(),
                chosen ? JsonString(chosen->addressText).c_str() : "null",
                keeper.IgdChecked() ? JsonBool(keeper.IgdSupported()) : "null");
    // connected is derived from reachedThrough, so it and dnsServer always agree.
    std::printf(",\"internet\":{\"connected\":%s,\"dnsServer\":", JsonBool(check.reachedThrough != 0));
    if (check.reachedThrough != 0)
        std::printf("\"%s\"}}\n", DottedText(check.reachedThrough).c_str());
    else
        std::printf("null}}\n");
}

// Shows what installing added: each alias with its adapter, the ARP entry and the host route.
void PrintInstalled(const CNetworkKeeper& keeper) {
    std::printf("Link-local access installed:\n");
    // Slots whose context is 0 hold no alias and are skipped; a nonzero context is passed to
    // if_indextoname as an interface index.
    if (!keeper.AliasAdded())
        std::printf("  no alias: the PC already has a link-local address\n");
    for (uint32_t slot = 0; slot < kMaxAliases; ++slot) {
        if (keeper.AliasContext(slot) == 0)
            continue;
        char name[IF_NAMESIZE] = "?";
        if_indextoname(keeper.AliasContext(slot), name);
        std::printf("  alias %s/16 on %s\n", DottedText(keeper.AliasAddress(slot)).c_str(), name);
    }
    std::printf("  static ARP entry 169.254.0.0 -> ff:ff:ff:ff:ff:ff on every adapter\n"
                "  host route 192.168.0.99/32 via 169.254.0.0\n"
                "Press Ctrl-C to remove it.\n");
    std::fflush(stdout);
}

// Installs link-local access, holds it until one of `signals` arrives and removes it again. The signals
// were blocked before anything was installed, so none can end the process while it holds the changes.
int HoldLinkLocalAccess(CNetworkKeeper* keeper, const sigset_t& signals) {
    // RemoveLinkLocalAccess runs even after a failed install, so nothing the install may have
    // added is left behind.
    const int32_t result = keeper->InstallLinkLocalAccess();
    if (result != 0) {
        std::fprintf(stderr, "setrova-cli netenv: Add Alias IP fail (0x%08X)\n",
                     static_cast<unsigned>(result));
        keeper->RemoveLinkLocalAccess();
        return 1;
    }
    PrintInstalled(*keeper);
    int received = 0;
    // The signals are already blocked, so sigwait receives them instead of their default action
    // ending the process, and removal runs after Ctrl-C, TERM or HUP.
    sigwait(&signals, &received);
    keeper->RemoveLinkLocalAccess();
    std::printf("Link-local access removed.\n");
    return 0;
}

} // namespace

int RunNetenvCommand(int argc, char** argv) {
    bool json = false;
    bool installLinkLocal = false;
    for (int i = 0; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--json")) {
            json = true;
        } else if (!std::strcmp(argv[i], "--install-linklocal")) {
            installLinkLocal = true;
        } else if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::printf("%s", kUsage);
            return 0;
        } else {
            std::fprintf(stderr, "setrova-cli netenv: unknown option \"%s\"\n%s", argv[i], kUsage);
            return 2;
        }
    }

    sigset_t signals;
    sigemptyset(&signals);
    // The signals are blocked before the keeper is created, so any thread it starts inherits the
    // mask. Without --install-linklocal they keep their default action.
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&signals, signal);
    if (installLinkLocal)
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    NetworkKeeperOptions options;
    options.supportIgd = NetenvDetector_SupportIGD;
    // Only installing changes the network; without the capabilities that goes through the helper.
    if (installLinkLocal)
        options.netadmin = NetadminClient_ForFrontEnd();
    std::unique_ptr<CNetworkKeeper> keeper;
    const int32_t result = CNetworkKeeper::Create(options, &keeper);
    if (result != NETENV_OK) {
        std::fprintf(stderr, "setrova-cli netenv: %s (0x%08X)\n", NetenvResult_Text(result),
                     static_cast<unsigned>(result));
        return 1;
    }
    // The analysis must run before ReadInternetCheck and the printers, which read its results.
    keeper->Analyse(nullptr);
    const InternetCheck check = ReadInternetCheck(*keeper);
    // The command goes on after this note: the text output then says the configuration is
    // unreadable, and the JSON output gives an empty dnsServers list.
    if (!check.dnsServersRead)
        std::fprintf(stderr, "setrova-cli netenv: the resolver configuration could not be read\n");
    if (json)
        PrintJson(*keeper, check);
    else
        PrintText(*keeper, check);
    // Without installing, the command ends with 0 once the report is printed.
    return installLinkLocal ? HoldLinkLocalAccess(keeper.get(), signals) : 0;
}
