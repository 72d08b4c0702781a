// The decisions between the pages of a setup: which page follows the System page, the network page, the
// DDNS page, and the mobile and wireless questions. They ask their questions through the prompter, write the
// few settings they decide (network type, DHCP, a free fixed address, UPnP port forwarding) through the
// settings keeper, and return the page to append. GUI-free, so the wizard and the CLI's smart setup take the
// same road through the same questions.
#ifndef SETROVA_SETTINGS_SETUP_FLOW_H
#define SETROVA_SETTINGS_SETUP_FLOW_H

#include <cstdint>
#include <functional>
#include <string>

#include "keeper/network_keeper.h"
#include "prompt/user_prompt.h"
#include "settings/settings_keeper.h"

class CServerKeeper;

// The pages of a setup. kNone: no page is appended.
enum class SetupPage {
    kNone,
    kSystem,
    kPppoe,
    kLan,
    kPorts,
    kDdns,
    kWireless,       // the wireless page of the mode (smart: with the site survey; manual: the classic one)
    kWirelessStatus, // smart mode: the wireless connection status after the connection test
    kApply,
};

// What a decision leads to: the page to append, and whether to go on to it. A page appended without going
// on waits there for the user's next Next.
struct SetupDecision {
    SetupPage append = SetupPage::kNone;
    bool goNext = true;
};

// The PC's network as the analysis classified it, and what a manual setup writes instead.
enum SetupNetworkCase : uint32_t {
    kCaseUnconnected = 0,
    kCasePppoe = 1,        // the PC's own PPPoE connection; in manual mode: PPPoE chosen
    kCasePublicDhcp = 2,
    kCasePublicFixed = 3,
    kCasePrivateDhcp = 4,
    kCasePrivateFixed = 5,
    kCaseLanChosen = 6,    // manual mode: the LAN page chosen
};

// What the decisions need to know of the device, read once from the loaded keeper.
struct SetupDeviceFacts {
    bool pppoeCapable = false;    // the device has the "network_type" parameter
    bool pppoeFlag = false;       // bit 0 of the discovery capability word
    bool parameterModel = false;
    bool upnpCapable = false;     // UPnP port forwarding
    bool ddnsCapable = false;
    bool mobileAccess = false;    // the mobile stream can be switched on this model
    bool wireless = false;
};

SetupDeviceFacts SetupDeviceFacts_Of(const CServerKeeper& keeper);

// The state the pages and the decisions share for the length of one setup. The one-byte flags double as
// the skip flags of the pages' validators and bindings.
struct SetupFlowState {
    uint32_t networkCase = kCaseUnconnected;
    unsigned char dhcpChosen = 0;          // the LAN page's address checks are skipped
    unsigned char upnpAutoChosen = 0;      // the Ports page's port checks are skipped
    // Set when the device has no DDNS or the user declines it; the DDNS part then does not follow the
    // network step. Starts clear, so the answer to the DDNS question decides.
    unsigned char ddnsDisabled = 0;
    unsigned char makerDdnsSelected = 0;   // the DDNS page's maker-service fields
    unsigned char advancedDdnsShown = 0;
    unsigned char siteSurveyStarted = 0;   // smart mode: the first arrival on the wireless page starts one
    unsigned char wirelessChosen = 0;      // the user chose to set up the wireless configuration
};

// The captions of the decisions' questions and of the message when no address is free. A front end that
// answers without a user (the CLI's smart setup) tells the questions apart by them.
constexpr const char* kSetupDdnsCaption = N_("DDNS");
constexpr const char* kSetupMobileCaption = N_("Mobile Access Setup");
constexpr const char* kSetupWirelessCaption = N_("Wireless Setup");
constexpr const char* kSetupNoFreeAddressCaption = N_("Find Available IP Error");

// Looks for a free address in the PC's subnet for the device now at `deviceAddress`: true with *freeAddress
// (dotted text) set; false when none was found. The GUI passes the network keeper's suggestion.
using SetupFreeAddressFinder = std::function<bool(const std::string& deviceAddress, std::string* freeAddress)>;

// Everything a decision reads or writes besides the shared state.
struct SetupFlowContext {
    ISettingsKeeper& keeper;
    IUserPrompter& prompter;
    bool smart = false;
    SetupDeviceFacts device = {};
    NetworkInformation network = {}; // the PC's own address, mask, gateway and DNS servers
    bool routerForwardsPorts = false; // the router offers UPnP port forwarding
    SetupFreeAddressFinder findFreeAddress = {};
    // The keeper's mobile-view choice, used when applying (CServerKeeper::SetMobileView).
    std::function<void(bool on)> setMobileView = {};
};

// Next on the System page. Manual mode: the PPPoE question where the device offers PPPoE, then the PPPoE or
// the LAN page. Smart mode by the network case: the PPPoE page (1); DHCP on and the network step (2, 4); a
// fixed free address and the network step (any other).
SetupDecision SetupFlow_AfterSystem(SetupFlowContext& context, SetupFlowState& state);

// Next on the network (LAN) page, and the smart mode's network step: the network type LAN, UPnP port
// forwarding by router and device (smart, cases 4 and 5), the DDNS question (smart, case 3), then the DDNS
// part (manual: the Ports page first where the device forwards ports) or the mobile and wireless questions.
SetupDecision SetupFlow_AfterNetwork(SetupFlowContext& context, SetupFlowState& state);

// Next on the PPPoE page: the mobile question, then the Apply page.
SetupDecision SetupFlow_AfterPppoe(SetupFlowContext& context, SetupFlowState& state);

// Where the mobile and wireless questions are asked: their wording and what closing the wireless question
// does differ.
enum class SetupQuestionsAfter { kNetwork, kDdns };

// The mobile question where the device has mobile access; the wireless question where it has wireless and
// the PC is not on its own PPPoE connection (the wireless page or the Apply page); else the Apply page.
SetupDecision SetupFlow_MobileAndWireless(SetupFlowContext& context, SetupFlowState& state,
                                          SetupQuestionsAfter after);

// What Next on `page` appends once the page's own checks have passed: the decisions above for the System,
// network and PPPoE pages; the DDNS page after the Ports page; the questions after the DDNS page; after the
// wireless page the status page (smart) or the Apply page (manual); the Apply page after the status page.
// The wizard also passes over a page it cannot show this way, as if the user had pressed its Next.
SetupDecision SetupFlow_After(SetupPage page, SetupFlowContext& context, SetupFlowState& state);

#endif
