// CServerKeeper: the program's connection to one device for the length of one operation (setup, access
// information, upgrade, restore). Made from a discovered device, it logs in through the device-control
// library, asking the user for the administrator password when the device refuses, and loads the device's
// settings; the operation then reads and writes them, waits through reboots and asks the device how its
// background jobs went. Deleting it releases the connection.
//
// Creation and the load run on the creator's thread (the GUI thread in the program, kept alive by the
// busy notice, the prompts and the wait pump of the services); a created keeper is then used by one thread
// at a time. Every prompt goes through the services' prompter, every wait through its sleep, so a test
// runs the same code with a scripted prompter and short waits.
#ifndef SETROVA_KEEPER_SERVER_KEEPER_H
#define SETROVA_KEEPER_SERVER_KEEPER_H

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devctl/api/server_controller.h"
#include "discovery/device_record.h"
#include "keeper/ddns_getter.h"
#include "keeper/ddns_setter.h"
#include "keeper/device_settings.h"
#include "keeper/public_address_query.h"
#include "keeper/server_keeper_result.h"
#include "keeper/thread_helper.h"
#include "prompt/user_prompt.h"

// What a keeper is made from: the device as the search found it, and the program's controller.
struct ServerKeeperDescriptor {
    std::string userName = "root";
    uint32_t httpPort = 0;
    uint32_t address = 0; // network byte order
    bool hasMac = false;  // a descriptor without a MAC makes no keeper
    uint8_t mac[6] = {};
    ServerController* controller = nullptr;
    uint32_t mobileStreamKind = 0; // 1 to 4, else 0
    uint16_t featureFlags = 0;     // bits 0-7 of the capability word
};

// The descriptor of a discovered device: user "root", its HTTP port, address, MAC and capability bits.
ServerKeeperDescriptor ServerKeeper_DescribeDevice(const DeviceRecord& record, ServerController* controller);

// The durations of the keeper's waits. The defaults are the program's; tests give a lab device that
// reboots in seconds shorter ones.
struct ServerKeeperWaits {
    uint32_t requestTimeoutMs = 45000;   // every request of the login and the reachability probe
    uint32_t probeAttempts = 129;        // reachability probes before the login is tried anyway
    uint32_t probePauseMs = 1000;        // after each failed probe
    uint32_t addressReloadPauseMs = 1000; // after reloading a PPPoE device whose address is still 0.0.0.0
    uint32_t aliveEchoMs = 10000;        // the echo check of a loaded address
    uint32_t downEchoMs = 40000;         // reboot wait: echo until the device falls silent
    uint32_t adhocPauseMs = 60000;       // reboot wait: a device rebooting into ad-hoc mode
    uint32_t searchSteps = 240;          // reboot wait: steps of searchStepMs before giving up
    uint32_t searchStepMs = 1000;
    uint32_t searchEverySteps = 7;       // a search goes out at steps 1, 1 + 7, 1 + 14, ...
    uint32_t linkLocalGraceMs = 10000;   // a device found at 169.254.x.y may still get a DHCP address
    uint32_t statusPauseMs = 1000;       // between status queries while the device answers "03"
    uint32_t pppoePollPauseMs = 1000;    // between reads of the PPPoE test result
    uint32_t publicAddressPollMs = 1000; // between looks at the public-address workers
    uint32_t publicAddressTimeoutS = 10; // each check-IP service's time
    uint32_t wirelessTestSettleMs = 8000;     // connection test: the device's time to join before the first read
    uint32_t wirelessResultTimeoutMs = 45000; // connection test: each read of its result
};

// ICMP echo towards a dotted address: mode 0 ends with 0 as soon as it answers, mode 1 as soon as it falls
// silent (NetUtility_EchoProbe's modes and results).
using ServerKeeperEchoProbe = std::function<int32_t(uint32_t timeoutMs, const char* ipText, uint32_t mode)>;

struct ServerKeeperServices {
    IUserPrompter* prompter = nullptr; // required
    // Every pause of the keeper. Null: a plain sleep. The GUI passes one that keeps its windows alive when
    // called on the GUI thread.
    std::function<void(uint32_t milliseconds)> sleep;
    // Null: no echo is possible; the load then keeps the discovered address and the reboot wait goes on
    // with the search at once.
    ServerKeeperEchoProbe echoProbe;
    // One line per library step ("[CServerKeeper] Connect SCODE:0"); null drops them. Never given a secret.
    std::function<void(const std::string& line)> trace;
    // The local UDP port of the reboot wait's discovery module; null: drawn at random from 1000 to 9999.
    std::function<uint16_t()> discoveryPort;
    ServerKeeperWaits waits;
};

// The radio channels a device may use (GetChannelRange) and where they came from: the region index of
// the device's "wireless_domain" (0 "U"/"C" 1-11, 1 "E" 1-13, 2 "S" 10-11, 3 "F" 10-13, 4 "A" 1-14, 5 "I"
// 5-13), or the device's own channel CGI.
constexpr int32_t kChannelRegionFromDevice = -1;
constexpr int32_t kChannelRegionDefault = 4; // 1 to 14: stands in for anything unreadable

// The device's PPPoE connection state, as QueryPppoeStatus reports it.
enum PppoeState : uint32_t {
    kPppoeConnected = 0,        // "00"
    kPppoeState01 = 1,          // "01"
    kPppoeState02 = 2,          // "02"
    kPppoeStateOther = 3,       // any other answer
    kPppoeNoStatus = 4,         // the device has no PPPoE status
    kPppoeStillConnecting = 5,  // still "03" after every extra request
};

class CServerKeeper {
  public:
    // Connects (asking once the first connection has failed), logs in and loads the device's settings.
    // 0 with *out set; otherwise *out stays empty and the code says why: SERVER_KEEPER_E_LOGIN_CANCELLED,
    // a connect failure the user chose not to retry, a failed load, OS_E_BAD_ARGUMENT without a MAC or
    // prompter, or the library's code when no manager is free. The prompts were the report: the caller shows nothing further.
    static int32_t Create(const ServerKeeperDescriptor& descriptor, const ServerKeeperServices& services,
                          std::unique_ptr<CServerKeeper>* out);
    // Releases the manager.
    ~CServerKeeper();
    CServerKeeper(const CServerKeeper&) = delete;
    CServerKeeper& operator=(const CServerKeeper&) = delete;

    // One login with the prompts: after `failuresBeforeAsking` failed connections in a row the user is
    // asked whether to try again. Creation passes 1; apply passes 5 after a reboot, once the manager has
    // been renewed.
    int32_t Connect(uint32_t failuresBeforeAsking);

    // Waits for the device to go down and come back (found again by a search for its MAC, at the address
    // it then reports). 0 when found, -1 when not found in time, SERVER_KEEPER_E_SEARCH_FAILED when no
    // search could be made.
    int32_t WaitForReboot();
    // Factory restore, then the reboot wait. 0 or the first failure's code.
    int32_t Restore();

    // Status queries. While the device answers "03" (still working) the query is repeated a second later:
    // three more times for DDNS and UPnP, 512 for the other two.
    // DDNS update and UPnP port forwarding: 0 with the flag set when done; otherwise the flag is clear and
    // the code tells the device's answer (SERVER_KEEPER_E_DDNS_* / _UPNP_*, NO_STATUS without the CGI).
    int32_t QueryDdnsUpdateStatus(uint32_t* updated);
    int32_t QueryUpnpPortForwardingStatus(uint32_t* forwarded);
    // 0 with *direct = 1 for a direct connection ("00") and 0 for one behind a router ("01"); -1 with
    // *direct = 1 for any other answer.
    int32_t QueryConnectionType(uint32_t* direct);
    // 0 with one of the PppoeState values (kPppoeNoStatus when the device has no such CGI).
    int32_t QueryPppoeStatus(uint32_t* state);
    // Whether the device's stream is now the small one for phones: only an RTSP device to which the mobile
    // view applies is asked ("video_resolution" holds "176x144"). 0 with *on set, or the request's code.
    int32_t QueryMobileStreamOn(bool* on);
    // The PC's public address as the check-IP services see it, asked of all four at once (services' host
    // names from `checkIpHosts` when four are given). 0 with the dotted text; -1 with "" when no service
    // named one; -1 after "Cannot run thread!" when the workers could not be started. Workers still waiting
    // for a slow service are joined when the keeper is deleted.
    int32_t QueryPublicAddress(const std::vector<std::string>& checkIpHosts, std::string* address);
    // Tries a PPPoE account on the device and puts the account the load found back. 0 with *success = 1 when the
    // device reached the Internet with it.
    int32_t TestPppoeAccount(const std::string& user, const std::string& password, uint32_t* success);

    // Wireless: what the wizard's wireless pages (and setrova-cli wifi) ask of the device. The survey and
    // the connection test block their caller (a worker); the channel range is quick after its first call.
    //
    // The networks the device can see: its answer to "/cgi-bin/admin/sitesurvey.cgi" (up to 4096 bytes) as
    // it stands, one access point per line; settings/site_survey.h reads it. 0 with *reply set,
    // SERVER_KEEPER_E_NO_WIRELESS (nothing sent) on a device without wireless, or the library's code.
    int32_t SiteSurvey(std::string* reply);
    // Has the device try to join the network of `config` now, before anything is applied: SSID, mode,
    // channel, the test encryption code (config.testEncryptionCode, from settings/access_point_choice.h),
    // and the key (WEP: keys[0]; WPA-PSK and WPA2-PSK: preSharedKey). `pcAddress` is the PC's dotted
    // address as the device sees it. The device gets wirelessTestSettleMs, then its result is read up to 31
    // times while it is still testing (wirelessResultTimeoutMs each).
    // 0 when it joined; OS_FAIL when it did not (or gave no final answer); OS_E_BAD_ARGUMENT, with nothing
    // sent, for an SSID, key or address holding CR, LF or NUL; or the library's code of the start request.
    // After a WEP join the device names the authentication and key index that worked: the keeper's record
    // then takes them (authentication, default key, all four keys := the tested key) and they are queued
    // for Apply. A failed test changes nothing.
    int32_t TestWirelessConnection(const TWirelessConfig& config, const std::string& pcAddress);
    // The first and last radio channel: from the device's "/cgi-bin/admin/wlan_ch.cgi", else from the
    // region of its "wireless_domain", else 1 to 14 (also for a range that makes no sense, such as a first
    // channel above the last). Asked once; later calls return the kept range. Always 0.
    int32_t GetChannelRange(uint32_t* first, uint32_t* last);
    // Where the range of GetChannelRange came from: kChannelRegionFromDevice or a region index.
    int32_t ChannelRegion() const { return channelRegion_; }
    // What the load found (Settings().wirelessConfig holds the record itself).
    bool HasWireless() const { return settings_.wireless; }
    bool Wpa2Capable() const { return settings_.wirelessConfig.wpa2Capable; }
    // The device has a "wireless_algorithm" setting (else the WPA algorithm is not offered).
    bool HasAlgorithmSetting() const { return settings_.wirelessConfig.algorithm != kNoAlgorithmSetting; }
    // The device writes its WEP key length with a "bit" suffix.
    bool KeyLengthSuffix() const { return settings_.wirelessConfig.keyLengthSuffix; }

    // The device's spelling of a boolean; -1 when the load found none.
    int32_t FormatBoolean(bool value, std::string* text) const;

    // The write side, used by the settings model between the load and Apply. A setter of a device parameter
    // updates the keeper and queues the change in the library's pending batch (the parameter must exist
    // on the device); nothing reaches the device before Apply. Each returns 0, OS_E_BAD_ARGUMENT for a
    // text over its limit or a value out of range (the keeper then stays as it was), or the library's code.
    int32_t SetHostName(const std::string& hostName);         // system_hostname, 128 characters
    int32_t SetRootPassword(const std::string& password);     // applied after the reboot; 64 characters
    int32_t SetDateTimeMode(uint32_t mode);                   // 0 keep, 1 sync with the PC, 3 automatic
    int32_t SetManualDateTime(const std::string& date, const std::string& time); // mode 2, "%Y/%m/%d"
    int32_t SetNetworkType(uint32_t type);                    // 0 LAN, 1 PPPoE
    int32_t SetPppoeUser(const std::string& user);            // 32 characters
    int32_t SetPppoePassword(const std::string& password);    // 64 characters
    int32_t SetIpAddress(const std::string& address);         // 15 characters each, dotted texts
    int32_t SetSubnetMask(const std::string& mask);
    int32_t SetRouter(const std::string& router);
    int32_t SetDns1(const std::string& dns);
    int32_t SetDns2(const std::string& dns);
    int32_t SetDhcp(bool dhcp);                               // network_resetip in the device's spelling
    int32_t SetHttpPort(uint32_t port);                       // the alternate port when the device has one
    int32_t SetRtspPort(uint32_t port);                       // the port setters ignore 0
    int32_t SetRtpVideoPort(uint32_t port);
    int32_t SetRtpAudioPort(uint32_t port);
    int32_t SetUpnpPortForwarding(bool enabled);
    int32_t SetWirelessConfig(const TWirelessConfig& config);
    int32_t SetDdnsEnabled(bool enabled);                     // alone: only ddns_enable, in its own spelling
    // Enabled DDNS with its provider ("5" maker service, "24" custom server with `server`, ...), host name,
    // user and key, through the DDNS setter of the device generation.
    int32_t SetDdnsSettings(const std::string& provider, const std::string& server, const std::string& hostName,
                            const std::string& user, const std::string& key);
    void SetMobileView(bool on) { mobileView_ = on; }
    void SetSwitchToAdhoc(bool on) { switchToAdhoc_ = on; }

    // 64 on parameter-model devices, else 14.
    uint32_t MaxPasswordLength() const;
    // Whether the mobile stream can be switched on this model.
    bool MobileViewApplies() const;
    bool PasswordPending() const { return passwordPending_; }

    // Sends the pending batch, waits through the reboot, logs in again on a new connection (asking after
    // five failed connections), reloads, then sets the date and time, the new root password and the mobile
    // view. 0, or the first failing step's code. Runs on a worker.
    int32_t Apply();

    // Identity.
    const uint8_t* Mac() const { return mac_; }
    std::string MacText() const; // "%02X-%02X-%02X-%02X-%02X-%02X"
    std::string IpText() const;
    uint32_t HttpPort() const;
    const std::string& UserName() const { return userName_; }
    const std::string& Password() const { return password_; }
    const std::string& ModelName() const { return modelName_; }
    const std::string& FirmwareVersion() const { return firmwareVersion_; }
    uint32_t MobileStreamKind() const { return mobileStreamKind_; }
    uint16_t FeatureFlags() const { return featureFlags_; }

    // What the load decided.
    bool IsParameterModel() const { return parameterModel_; }
    int32_t Generation() const { return generation_; }
    bool DerivativeBrand() const { return derivativeBrand_; }
    bool FirstProductLine() const { return firstProductLine_; }
    bool SecondProductLine() const { return secondProductLine_; }
    BooleanStyle Booleans() const { return booleanStyle_; }
    const IDDNSGetter* DdnsGetter() const { return ddnsGetter_.get(); }

    const DeviceSettings& Settings() const { return settings_; }
    DeviceSettings& Settings() { return settings_; }

    ServerManager* Manager() const { return manager_; }
    ServerController* Controller() const { return controller_; }
    const ServerKeeperServices& Services() const { return services_; }

    // Constructed with the keeper; the keeper itself does not use it.
    ThreadHelper<CServerKeeper>& Helper() { return helper_; }

  private:
    CServerKeeper(const ServerKeeperDescriptor& descriptor, const ServerKeeperServices& services);

    // The connect loop's pieces.
    int32_t ProbeReachability(const ServerInfo& info);
    void FillServerInfo(ServerInfo* info) const;

    // The load, in its seven steps.
    int32_t Load();
    int32_t LoadInfoFromServer_Init();
    int32_t LoadInfoFromServer_Sys();
    int32_t LoadInfoFromServer_Network();
    int32_t LoadInfoFromServer_DDNS();
    int32_t LoadInfoFromServer_Port();
    int32_t LoadInfoFromServer_UPnP();
    int32_t LoadInfoFromServer_Wireless();
    int32_t LoadAddress();
    int32_t DecideWireless(bool* wireless);
    int32_t ReadCommandReply(const char* url, std::string* reply, uint32_t replySize = 1024);
    int32_t LoadWepSettings();
    int32_t LoadWpaSettings();

    // The write side's pieces.
    int32_t QueueParam(const char* name, const std::string& value);
    int32_t QueueBoolean(const char* name, bool value);
    int32_t QueueAddress(const char* name, const std::string& address, std::string* field);
    int32_t QueuePort(const char* name, uint32_t port);

    // What apply still has to do after the reload, kept across it (the reload reads the device afresh).
    struct ApplySnapshot {
        uint32_t dateTimeMode = 0;
        std::string manualDate;
        std::string manualTime;
        bool passwordPending = false;
        std::string newPassword;
        bool mobileView = false;
    };
    ApplySnapshot TakeSnapshot() const;
    int32_t ReloadServerMgr();
    int32_t SetSystemTime(const ApplySnapshot& snapshot);
    int32_t ChangePassword(const ApplySnapshot& snapshot);
    int32_t ApplyMobileView(const ApplySnapshot& snapshot);
    int32_t TurnMobileStreamOn();
    int32_t TurnMobileStreamOff();

    // The reboot wait's pieces.
    static int32_t OnDiscovery(void* context, uint32_t event, void* data);
    int32_t StartRebootSearch(struct DRMControl** module);
    bool FoundAt(std::string* ipText) const;

    // Status queries and the PPPoE test.
    int32_t ReadReply(const char* cgi, std::string* reply);
    int32_t QueryStatus(const char* cgi, uint32_t extraRequests, std::string* status);
    int32_t PutPppoeAccount(uint32_t networkType, const std::string& user, const std::string& password);
    int32_t RunPppoeTest(std::string* status);

    // The wireless operations' pieces.
    int32_t ReadWirelessTestResult(std::string* reply);
    void TakeWepDiscovery(const TWirelessConfig& tested, const std::string& reply);
    bool ReadDeviceChannels(uint32_t* first, uint32_t* last);
    int32_t DomainRegion();

    void Trace(const std::string& line) const;
    void Sleep(uint32_t milliseconds) const;

    ServerKeeperServices services_;
    ServerController* controller_ = nullptr;
    ServerManager* manager_ = nullptr;

    uint8_t mac_[6] = {};
    std::string userName_;
    std::string password_; // the one the last login used; empty at first
    std::string modelName_;
    std::string firmwareVersion_;
    uint32_t mobileStreamKind_ = 0;
    uint16_t featureFlags_ = 0;

    bool parameterModel_ = false;
    int32_t generation_ = 1;
    bool derivativeBrand_ = false;
    bool firstProductLine_ = false;
    bool secondProductLine_ = false;
    BooleanStyle booleanStyle_ = BooleanStyle::kUnknown;
    std::unique_ptr<IDDNSGetter> ddnsGetter_;
    std::unique_ptr<IDDNSSetter> ddnsSetter_; // of the same family as the getter

    DeviceSettings settings_;
    // The device's PPPoE account as the load found it. The PPPoE test puts this back rather than the
    // settings above, which the wizard may already have edited (to the account under test) and which reach
    // the device only at Apply.
    struct PppoeAccount {
        uint32_t networkType = 0;
        std::string user;
        std::string password;
    };
    PppoeAccount loadedPppoe_;

    // The write side's own state.
    std::string newPassword_;
    bool passwordPending_ = false;
    std::string manualDate_; // "%Y/%m/%d", with mode 2
    std::string manualTime_; // "%H:%M:%S"
    bool mobileView_ = false;
    bool switchToAdhoc_ = false;

    // The address and port the device is reached at. The discovery callback writes them from the
    // discovery worker during the reboot wait, so they are read and written under the lock.
    mutable std::mutex addressLock_;
    std::string ipText_;
    uint32_t httpPort_ = 0;
    std::atomic<bool> found_{false};

    // The channel range, 0 until GetChannelRange has asked the device.
    uint32_t channelFirst_ = 0;
    uint32_t channelLast_ = 0;
    int32_t channelRegion_ = kChannelRegionDefault;

    uint32_t passwordPrompts_ = 0; // since the last reset: the fourth refusal ends the login
    uint32_t failedConnections_ = 0;

    ThreadHelper<CServerKeeper> helper_;
    // Last, so it is destroyed first: its workers use nothing of the keeper's.
    CPublicAddressQuery publicAddressQuery_;
};

#endif
