// The options of setrova-cli setup --smart: the smart setup itself, and the answers the wizard would ask
// the user for on the way (the PPPoE account, the DDNS question, the mobile question, and the wireless
// network with its key).
#ifndef SETROVA_CLI_SMART_SETUP_OPTIONS_H
#define SETROVA_CLI_SMART_SETUP_OPTIONS_H

#include <string>

#include "cli/setup_input.h"
#include "cli/wifi_network_options.h"

class CSmartSetupOptions {
  public:
    // The option at argv[*index], as a KeeperOwnOption: 1 when taken, 0 when it is none of them, -1 with
    // *error. --pppoe-user U is the setting pppoe_user=U and goes to `input`, checked like any other;
    // --wifi-key - takes standard input from `input`'s secrets.
    int TakeOption(int argc, char** argv, int* index, CSetupInput* input, std::string* error);
    // Once every option is parsed: the answers only together with --smart.
    bool Complete(std::string* error) const;

    bool smart() const { return smart_; }
    bool ddns() const { return ddns_; }     // the DDNS question answered Yes
    bool mobile() const { return mobile_; } // the mobile question answered Yes
    // The wireless network to join: the wireless question is answered Yes when it is named.
    const CWifiNetworkOptions& wifi() const { return wifi_; }

  private:
    bool smart_ = false;
    bool ddns_ = false;
    bool mobile_ = false;
    CWifiNetworkOptions wifi_{"--wifi-"};
    std::string answerGiven_; // the first answer option seen, for the message without --smart
};

#endif
