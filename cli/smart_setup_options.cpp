/*
 * Parses the smart setup's options one argument at a time. Once all are parsed, it checks that any
 * answer option came with --smart, naming the first answer option seen in the message.
 */
#include "cli/smart_setup_options.h"

int CSmartSetupOptions::TakeOption(int argc, char** argv, int* index, CSetupInput* input, std::string* error) {
    const std::string name = argv[*index];
    if (name == "--smart") {
        smart_ = true;
        return 1;
    }
    // A nonzero result from the wireless options, taken or failed, ends this step, and the first
    // wireless option they saw counts as the answer given.
    const int wifi = wifi_.TakeOption(argc, argv, index, [input] { return input->ClaimStandardInput(); }, error);
    if (wifi != 0) {
        if (answerGiven_.empty())
            answerGiven_ = wifi_.firstGiven();
        return wifi;
    }
    if (name != "--ddns" && name != "--mobile" && name != "--pppoe-user")
        return 0;
    if (answerGiven_.empty())
        answerGiven_ = name;
    if (name == "--ddns") {
        ddns_ = true;
        return 1;
    }
    if (name == "--mobile") {
        mobile_ = true;
        return 1;
    }
    // Only --pppoe-user reaches here, and it needs the next argument as its value.
    if (*index + 1 >= argc) {
        *error = name + " needs a value";
        return -1;
    }
    return input->AddSetting(std::string("pppoe_user=") + argv[++*index], name, error) ? 1 : -1;
}

bool CSmartSetupOptions::Complete(std::string* error) const {
    if (!smart_ && !answerGiven_.empty()) {
        *error = answerGiven_ + " answers a question of the smart setup: use it with --smart";
        return false;
    }
    return true;
}
