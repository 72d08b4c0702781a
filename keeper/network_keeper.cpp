// CNetworkKeeper: construction and destruction, the analysis, the IGD check and the free-address
// suggestion. Link-local access is in link_local_access.cpp.
#include "keeper/network_keeper.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>

#include "base/resolver_config.h"
#include "brand/brand.h"
#include "devctl/porting/os_trace.h"
#include "keeper/free_address.h"
#include "netenv/dotted_text.h"
#include "platform/firewall.h"

namespace {

// Passed to the IGD check as its time limit.
constexpr uint32_t kIgdTimeoutSeconds = 5;

// The program's own path, as the firewall lists it.
std::string ProgramImagePath() {
    char path[PATH_MAX];
    // One byte is kept in reserve; readlink adds no terminator, so the string is built from the
    // returned length. On failure the path is empty.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

} // namespace

// The clock's seconds and milliseconds, so that two runs pick different aliases and candidates.
uint32_t CNetworkKeeper::ClockSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Milliseconds since the epoch, truncated to 32 bits.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

CNetworkKeeper::CNetworkKeeper(const NetworkKeeperOptions& options)
    : options_(options), random_(ClockSeed()) {
    // Every Netadmin_ call dereferences options_.netadmin, so an in-process client is put in when
    // the caller gives none.
    if (!options_.netadmin)
        options_.netadmin = NetadminClient_InProcess();
}

int32_t CNetworkKeeper::Create(const NetworkKeeperOptions& options, std::unique_ptr<CNetworkKeeper>* out) {
    // Cleared first, so that on any failure the caller is left holding no keeper.
    out->reset();
    std::unique_ptr<CNetworkKeeper> keeper(new CNetworkKeeper(options));
    // A failed registration is for traces only: the program works without it.
    keeper->imagePath_ = ProgramImagePath();
    const FW_ERROR_CODE registered =
        Platform_FirewallRegister(keeper->imagePath_.c_str(), brand::kRecordApplication);
    if (registered != FW_NOERROR)
        OSTrace("[CNetworkKeeper] firewall registration failed (%d)\r\n", static_cast<int>(registered));

    const int32_t result = NetenvDetector_GetAdapterTable(&keeper->table_, &keeper->adapterCount_);
    if (result != NETENV_OK)
        return result; // the destructor takes the registration away again
    // One flag per adapter. RecordAlias indexes it by adapter, so it has to be sized before any
    // alias is added.
    keeper->spareEntryUsed_.assign(keeper->adapterCount_, false);
    bool anyAddress = false;
    for (uint32_t i = 0; i < keeper->adapterCount_; ++i)
        anyAddress = anyAddress || keeper->table_[i].addressCount > 0;
    keeper->hasAddresses_ = anyAddress ? 1 : 0;
    // Read before any install, because InstallLinkLocalAccess adds aliases only when the PC has no
    // 169.254 address.
    keeper->UpdatePcHasLinkLocal();
    keeper->ReadFindings();
    *out = std::move(keeper);
    return NETENV_OK;
}

CNetworkKeeper::~CNetworkKeeper() {
    // The firewall entry is removed first, then the kernel entries added by link-local access,
    // then the search is stopped. The table is freed last.
    Platform_FirewallUnregister(imagePath_.c_str());
    if (linkLocalInstalled_)
        RemoveLinkLocalAccess();
    searchController_.StopSearch();
    NetenvDetector_FreeAdapterTable(&table_);
}

void CNetworkKeeper::ReadFindings() {
    findings_ = ReadNetworkFindings(table_);
}

void CNetworkKeeper::UpdatePcHasLinkLocal() {
    pcHasLinkLocal_ = 0;
    for (uint32_t i = 0; i < adapterCount_; ++i) {
        for (uint32_t j = 0; j < table_[i].addressCount; ++j) {
            if (std::strncmp(table_[i].addresses[j].addressText, "169.254", 7) == 0)
                pcHasLinkLocal_ = 1;
        }
    }
}

int32_t CNetworkKeeper::Analyse(void* networkType) {
    ReadFindings();
    uint32_t servers[kMaxDnsServers] = {};
    uint32_t serverCount = 0;
    // If the servers cannot be read, the list is empty, no server reaches the Internet, and the
    // type becomes unconnected.
    if (Platform_GetDnsServers(nullptr, servers, kMaxDnsServers, &serverCount) != 0)
        serverCount = 0;

    int32_t internetServer = -1;
    // With the check turned off, internetServer stays -1, so DecideNetworkType always returns
    // kNetworkUnconnected.
    if (checkInternet_) {
        internetServer =
            FindInternetDnsServer(servers, serverCount, findings_.publicFound != 0, [](uint32_t server) {
                uint32_t connected = 0;
                return NetenvDetector_IsConnectToInternet(&connected, DottedText(server).c_str()) ==
                           NETENV_OK &&
                       connected != 0;
            });
    }
    // Falls back to 0 when no server answered; FillInformation reads this index only when one did.
    internetDnsIndex_ = internetServer < 0 ? 0 : static_cast<uint32_t>(internetServer);

    const NetworkChoice choice = DecideNetworkType(table_, findings_, internetServer >= 0);
    networkType_ = choice.type;
    chosenAdapter_ = choice.adapter;
    chosenAddress_ = choice.address;
    // Only the two private types sit behind a router, so only they need the IGD check.
    if (networkType_ == kNetworkPrivateDhcp || networkType_ == kNetworkPrivateFixed)
        CheckIGD();
    FillInformation(servers, serverCount, internetServer >= 0);
    // The type is written through the untyped pointer as a uint32_t, and only when the caller gave
    // one.
    if (networkType)
        *static_cast<uint32_t*>(networkType) = networkType_;
    return NETENV_OK;
}

void CNetworkKeeper::FillInformation(const uint32_t* dnsServers, uint32_t dnsCount, bool internetReached) {
    // Reset first, so a missing adapter or address leaves zeros instead of values from an earlier
    // analysis.
    information_ = NetworkInformation{};
    if (table_ == nullptr || chosenAdapter_ >= adapterCount_)
        return;
    const NetenvAdapter& adapter = table_[chosenAdapter_];
    // When the chosen index is past the list, the adapter has no address, and address, mask and
    // isPublic stay 0.
    if (chosenAddress_ < adapter.addressCount) {
        const NetenvAddressEntry& entry = adapter.addresses[chosenAddress_];
        information_.isPublic = NetenvDetector_IsPrivateIP(entry.addressText) ? 0 : 1;
        information_.address = entry.address;
        information_.mask = entry.mask;
    }
    information_.gateway = adapter.gateway;
    if (internetReached)
        information_.internetDns = dnsServers[internetDnsIndex_];
    // The second server in the list, whichever server reached the Internet.
    if (dnsCount > 1)
        information_.secondDns = dnsServers[1];
    // The hardware address is copied only when its length fits the field; otherwise it stays
    // zeroed.
    if (adapter.hardwareAddressLength <= sizeof information_.hardwareAddress)
        std::memcpy(information_.hardwareAddress, adapter.hardwareAddress, adapter.hardwareAddressLength);
}

int32_t CNetworkKeeper::CheckIGD() {
    if (table_ == nullptr || chosenAdapter_ >= adapterCount_ || options_.supportIgd == nullptr)
        return NETENV_OK;
    const NetenvAdapter& adapter = table_[chosenAdapter_];
    // Only an address that is not link-local can reach the router; with none there is nothing to check.
    for (uint32_t i = 0; i < adapter.addressCount; ++i) {
        // Only the first address that is not link-local is tried. Its result decides igdSupported_
        // and is returned.
        if (std::strncmp(adapter.addresses[i].addressText, "169.254", 7) == 0)
            continue;
        const int32_t result = options_.supportIgd(adapter.gatewayText, adapter.addresses[i].addressText,
                                                   brand::kIgdCheckMacText, kIgdTimeoutSeconds);
        igdSupported_ = result == 0 ? 1 : 0;
        igdChecked_ = 1;
        return result;
    }
    return NETENV_OK;
}

int32_t CNetworkKeeper::SuggestFreeAddress(const NetworkInformation& information, const char* deviceAddress,
                                           uint32_t* found, char* out, uint32_t outSize) {
    if (found == nullptr || out == nullptr || outSize == 0)
        return NETENV_E_NO_OUTPUT;
    // The probe goes out of the adapter whose subnet holds the candidate, from that adapter's address.
    auto probe = [this](uint32_t candidate, bool* answered) -> int32_t {
        uint32_t interfaceIndex = 0, source = 0;
        for (uint32_t i = 0; i < adapterCount_ && interfaceIndex == 0; ++i) {
            for (uint32_t j = 0; j < table_[i].addressCount; ++j) {
                const NetenvAddressEntry& entry = table_[i].addresses[j];
                // The link-local network entry of an alias is no address to send from.
                const bool isNetworkEntry = entry.address == (entry.address & entry.mask);
                // A zero mask would match every candidate, so such entries are passed over.
                if (entry.mask != 0 && !isNetworkEntry &&
                    (entry.address & entry.mask) == (candidate & entry.mask)) {
                    interfaceIndex = table_[i].interfaceIndex;
                    source = entry.address;
                    break;
                }
            }
        }
        // No adapter's subnet holds the candidate, so there is nowhere to send the probe from.
        if (interfaceIndex == 0)
            return NETENV_FAIL;
        uint32_t reply = 0;
        const int32_t result = Netadmin_ProbeArp(*options_.netadmin, interfaceIndex, source, candidate,
                                                 options_.arpWaitMs, &reply);
        *answered = reply != 0;
        return result;
    };
    // Reseeded on each call, so repeated suggestions start from different candidates.
    random_.seed(ClockSeed());
    const FreeAddressQuery query{information.address, information.mask, information.isPublic != 0,
                                 deviceAddress, OwnAddresses()};
    return ::SuggestFreeAddress(query, probe, &random_, found, out, outSize);
}

// Every address of every adapter; the link-local network entries of the aliases are no addresses.
std::vector<uint32_t> CNetworkKeeper::OwnAddresses() const {
    std::vector<uint32_t> own;
    for (uint32_t i = 0; i < adapterCount_; ++i) {
        for (uint32_t j = 0; j < table_[i].addressCount; ++j)
            own.push_back(table_[i].addresses[j].address);
    }
    for (uint32_t slot = 0; slot < kMaxAliases; ++slot) {
        if (aliasAddresses_[slot] != 0)
            own.push_back(aliasAddresses_[slot]);
    }
    return own;
}

int32_t CNetworkKeeper::EchoProbe(uint32_t timeoutMs, uint32_t target, uint32_t mode) {
    // Passed straight to the privileged client, with no use of the adapter table.
    return Netadmin_EchoProbe(*options_.netadmin, timeoutMs, target, mode);
}
