// CNetworkKeeper: the one object per program that knows the PC's network and changes it where the program
// needs to. It registers the program in the firewall for as long as it lives, classifies the PC's
// connection (Analyse, run on a ThreadHelper worker), checks whether the router is an Internet Gateway
// Device, installs link-local access (an alias address in 169.254.0.0/16 per adapter, a static ARP entry
// and a host route for the factory address 192.168.0.99) and removes it again, suggests free addresses,
// and holds the device search controller. It holds no lock: the analysis runs on its worker while the
// creator waits; everything else runs on the creator's thread.
#ifndef SETROVA_KEEPER_NETWORK_KEEPER_H
#define SETROVA_KEEPER_NETWORK_KEEPER_H

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "discovery/search_controller.h"
#include "keeper/network_decision.h"
#include "netadmin/netadmin_client.h"
#include "netenv/netenv_detector.h"

// The IGD check (router text, local address text, MAC text, time-out seconds): 0 when the router is an
// Internet Gateway Device. The program passes NetenvDetector_SupportIGD.
using NetworkKeeperIgdCheck = int32_t (*)(const char* router, const char* localAddress, const char* macText,
                                          uint32_t timeoutSeconds);
struct NetworkKeeperOptions {
    NetworkKeeperIgdCheck supportIgd = nullptr; // null: the IGD check cannot run and stays unchecked
    // Every privileged change and probe goes through it; null: the in-process client. A front end without
    // the network capabilities passes the client of setrova-netadmin (NetadminClient_ForFrontEnd).
    std::shared_ptr<NetadminClient> netadmin;
    uint32_t arpWaitMs = 1000; // how long one probe waits for an answer
};

// What the application learns of the PC's network after the analysis.
struct NetworkInformation {
    uint32_t isPublic;          // 1 when the chosen address is not private
    uint32_t address;           // the chosen address, network byte order
    uint32_t mask;              // its mask
    uint32_t gateway;           // the chosen adapter's gateway
    uint32_t internetDns;       // the DNS server through which the Internet was reached (0 when none)
    uint32_t secondDns;         // the second DNS server of the PC's list (0 when none)
    uint8_t hardwareAddress[8]; // the chosen adapter's, when at most 8 bytes long
};

constexpr uint32_t kMaxAliases = 32;
constexpr uint32_t kMaxDnsServers = 16;

class CNetworkKeeper {
  public:
    // Registers the program in the firewall and builds the adapter table. 0 with *out set, or the adapter
    // table's code (no adapter, list unreadable, ...) with *out empty: the program then ends with exit
    // code 0 and no message, which is the caller's to do.
    static int32_t Create(const NetworkKeeperOptions& options, std::unique_ptr<CNetworkKeeper>* out);
    // Removes the firewall registration and, when installed, link-local access; stops the search.
    ~CNetworkKeeper();
    CNetworkKeeper(const CNetworkKeeper&) = delete;
    CNetworkKeeper& operator=(const CNetworkKeeper&) = delete;

    // The analysis; a ThreadHelper routine. `networkType` points to a uint32_t that receives the network
    // type (may be null). Runs the Internet probe through each DNS server in turn (5 seconds each at most)
    // and, for private networks, the IGD check. 0.
    int32_t Analyse(void* networkType);
    // Runs the IGD check on the chosen adapter's gateway and first address that is not link-local. Nothing
    // is checked when the adapter has no such address or no check was given. 0, or the check's result.
    int32_t CheckIGD();

    // Removes aliases a dead run left behind (only labelled ones in 169.254.0.0/16), adds an alias per
    // adapter (unless the PC already has a link-local address), a static ARP entry 169.254.0.0 ->
    // ff:ff:ff:ff:ff:ff per adapter but the loopback and the host route 192.168.0.99/32 via 169.254.0.0.
    // 0, -1 when no alias could be added, or the system's code.
    int32_t InstallLinkLocalAccess();
    // Takes away exactly the ARP entries, the host route and the aliases installing added (with the
    // aliases' records). 0.
    int32_t RemoveLinkLocalAccess();

    // A free address in the PC's subnet for a device now at `deviceAddress` (dotted text, may be null),
    // probed with ARP on the interface that holds the subnet. 0 with *found = 1 and the text in out;
    // -1 with *found = 0 when every candidate answered; a probe failure's code.
    int32_t SuggestFreeAddress(const NetworkInformation& information, const char* deviceAddress,
                               uint32_t* found, char* out, uint32_t outSize);

    // The ICMP echo probe (NetUtility_EchoProbe's modes and results) towards `target` (network byte
    // order), through the keeper's privileged client.
    int32_t EchoProbe(uint32_t timeoutMs, uint32_t target, uint32_t mode);

    // Results of the analysis.
    uint32_t NetworkType() const { return networkType_; }
    bool Connected() const { return networkType_ != kNetworkUnconnected; }
    bool IgdSupported() const { return igdChecked_ && igdSupported_; }
    bool IgdChecked() const { return igdChecked_ != 0; }
    const NetworkInformation& Information() const { return information_; }
    uint32_t ChosenAdapter() const { return chosenAdapter_; }
    uint32_t ChosenAddress() const { return chosenAddress_; }

    const NetenvAdapter* AdapterTable() const { return table_; }
    uint32_t AdapterCount() const { return adapterCount_; }
    bool HasAddresses() const { return hasAddresses_ != 0; }
    bool PcHasLinkLocalAddress() const { return pcHasLinkLocal_ != 0; }
    bool AliasAdded() const { return aliasAdded_ != 0; }
    bool LinkLocalAccessInstalled() const { return linkLocalInstalled_ != 0; }
    // The alias added for each slot (network byte order, 0 for a free slot) and its interface index.
    uint32_t AliasAddress(uint32_t slot) const { return slot < kMaxAliases ? aliasAddresses_[slot] : 0; }
    uint32_t AliasContext(uint32_t slot) const { return slot < kMaxAliases ? aliasContexts_[slot] : 0; }

    CSearchController& SearchController() { return searchController_; }

  private:
    explicit CNetworkKeeper(const NetworkKeeperOptions& options);

    void ReadFindings();
    void FillInformation(const uint32_t* dnsServers, uint32_t dnsCount, bool internetReached);
    static uint32_t ClockSeed();
    void RemoveStaleAliases();
    int32_t AddAliases();
    // 0 when the slot is done, kRestartAliases when every alias was taken away to start over, else the
    // installation's failure.
    static constexpr int32_t kRestartAliases = 1;
    int32_t AddOneAlias(uint32_t slot, uint32_t adapterIndex, uint32_t* failedAttempts);
    void RecordAlias(uint32_t adapterIndex, uint32_t alias);
    void DeleteAddedAliases();
    void InstallArpEntries();
    void InstallHostRoute();
    std::vector<uint32_t> OwnAddresses() const;
    void UpdatePcHasLinkLocal();

    NetworkKeeperOptions options_; // options_.netadmin is never null after construction
    std::string imagePath_;
    uint32_t linkLocalInstalled_ = 0;
    NetenvAdapter* table_ = nullptr;
    uint32_t adapterCount_ = 0;
    uint32_t aliasCount_ = 0;
    uint32_t aliasContexts_[kMaxAliases] = {};
    uint32_t aliasAddresses_[kMaxAliases] = {};
    std::vector<bool> spareEntryUsed_; // by adapter: its list's spare entry holds the link-local network
    std::vector<uint32_t> arpEntryOn_; // interfaces that got the static ARP entry, to delete exactly those
    bool hostRouteAdded_ = false;
    PlatformRouteRow hostRoute_ = {}; // the host route as it was added
    uint32_t chosenAdapter_ = 0;
    uint32_t chosenAddress_ = 0;
    NetworkFindings findings_;
    uint32_t internetDnsIndex_ = 0;
    uint8_t igdSupported_ = 0;
    uint8_t igdChecked_ = 0;
    uint8_t checkInternet_ = 1;
    uint8_t hasAddresses_ = 1;
    uint32_t pcHasLinkLocal_ = 0;
    uint32_t aliasAdded_ = 0;
    uint32_t networkType_ = kNetworkUnconnected;
    NetworkInformation information_ = {};
    std::mt19937 random_;
    CSearchController searchController_;
};

#endif
