// setrova-cli setup --smart: the decisions of the wizard's smart mode, taken headless through the shared
// setup flow (settings/setup_flow.h) on the PC's analysed network. The decisions become setup values, so
// they are checked, listed and applied as the settings named on the command line are.
#ifndef SETROVA_CLI_SMART_SETUP_H
#define SETROVA_CLI_SMART_SETUP_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cli/setup_input.h"
#include "cli/smart_setup_options.h"
#include "keeper/network_keeper.h"
#include "keeper/server_keeper.h"
#include "prompt/user_prompt.h"

// Creates the network keeper (its ARP probes go through setrova-netadmin when the CLI lacks the network
// capabilities) and analyses the PC's network as netenv does. 0 with *out set; otherwise the failure has
// been reported on stderr and the exit status is returned.
int SmartSetup_AnalyseNetwork(const char* command, std::unique_ptr<CNetworkKeeper>* out);

struct SmartDecisions {
    // Secrets (a wireless key) are wiped from memory.
    ~SmartDecisions();

    std::vector<SetupValue> values; // the settings the decisions make
    std::vector<std::string> lines; // each decision taken, one line each
    bool mobileView = false;        // the mobile stream is switched on at the apply
    bool noFreeAddress = false;     // the PC's subnet has no free address: nothing may be sent
    int32_t probeFailure = 0;       // why no free address could be found, when a probe failed
    int wirelessRefusedStatus = 0;  // the network named could not be chosen (told on stderr): the exit status
};

// The smart mode's decisions for the loaded device after the System page, the network step, the questions
// after it and the wireless page (cli/smart_wireless.h; its connection test runs unless `input` is a dry
// run). The PPPoE account (case 1) is the user's: it comes from `input`.
SmartDecisions SmartSetup_Decide(CServerKeeper& keeper, CNetworkKeeper& network, const CSmartSetupOptions& options,
                                 const CSetupInput& input, IUserPrompter& prompter);

// The decisions' settings with the named ones on top: a setting named in `named` replaces the decision's.
std::vector<SetupValue> SmartSetup_WithNamed(const std::vector<SetupValue>& decided,
                                             const std::vector<SetupValue>& named);

#endif
