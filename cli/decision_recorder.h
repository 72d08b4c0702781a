// The settings keeper the smart setup's decisions write to: it reads the device as it was loaded (a copy
// taken when it is made, which later changes of the keeper's record do not reach) and keeps each
// setting a decision makes as a setup value under its CLI name, so that the decisions go through the same
// checks, the same list of changes and the same apply as the settings named on the command line. Nothing
// reaches the real keeper through it. A wireless record handed to it becomes the wireless settings it reads
// from then on, as the keeper's own record does.
#ifndef SETROVA_CLI_DECISION_RECORDER_H
#define SETROVA_CLI_DECISION_RECORDER_H

#include <memory>
#include <string>
#include <vector>

#include "cli/setup_input.h"
#include "prompt/user_prompt.h"
#include "settings/settings_keeper.h"

class CDecisionRecorder final : public ISettingsKeeper {
  public:
    // `prompter` (which the settings model reading a wireless record is given) must outlive this object.
    CDecisionRecorder(const ISettingsKeeper& loaded, IUserPrompter& prompter)
        : loaded_(loaded.Settings()), loginPassword_(loaded.LoginPassword()), httpPort_(loaded.HttpPort()),
          prompter_(prompter) {}
    // Secrets are wiped from memory.
    ~CDecisionRecorder() override;
    CDecisionRecorder(const CDecisionRecorder&) = delete;
    CDecisionRecorder& operator=(const CDecisionRecorder&) = delete;

    // The settings made, one per field (a later setting of a field replaces the earlier one).
    const std::vector<SetupValue>& values() const { return values_; }
    // The text recorded for the setting named `cliName`, or null.
    const std::string* Find(const char* cliName) const;

    const DeviceSettings& Settings() const override { return withWireless_ ? *withWireless_ : loaded_; }
    const std::string& LoginPassword() const override { return loginPassword_; }
    uint32_t HttpPort() const override { return httpPort_; }

    // The network type follows from the address settings when they are saved, so it is not recorded.
    int32_t SetNetworkType(uint32_t type) override;
    int32_t SetIpAddress(const std::string& address) override;
    int32_t SetSubnetMask(const std::string& mask) override;
    int32_t SetRouter(const std::string& router) override;
    int32_t SetDns1(const std::string& dns) override;
    int32_t SetDns2(const std::string& dns) override;
    int32_t SetDhcp(bool dhcp) override;
    int32_t SetUpnpPortForwarding(bool enabled) override;
    // The smart wireless page's record (settings/access_point_choice.h, with what a connection test found):
    // every wireless setting it sets, as the settings model reads it. What it leaves at 0 or empty (a WEP
    // authentication no test found, the keys of another encryption) is not recorded: the device keeps it.
    int32_t SetWirelessConfig(const TWirelessConfig& config) override;

    // The decisions make none of these; they are refused rather than lost.
    int32_t SetHostName(const std::string& hostName) override;
    int32_t SetRootPassword(const std::string& password) override;
    int32_t SetDateTimeMode(uint32_t mode) override;
    int32_t SetManualDateTime(const std::string& date, const std::string& time) override;
    int32_t SetPppoeUser(const std::string& user) override;
    int32_t SetPppoePassword(const std::string& password) override;
    int32_t SetHttpPort(uint32_t port) override;
    int32_t SetRtspPort(uint32_t port) override;
    int32_t SetRtpVideoPort(uint32_t port) override;
    int32_t SetRtpAudioPort(uint32_t port) override;
    int32_t SetDdnsEnabled(bool enabled) override;
    int32_t SetDdnsSettings(const std::string& provider, const std::string& server, const std::string& hostName,
                            const std::string& user, const std::string& key) override;

  private:
    int32_t Record(const char* cliName, const std::string& text);

    const DeviceSettings loaded_;
    const std::string loginPassword_;
    const uint32_t httpPort_;
    IUserPrompter& prompter_;
    std::unique_ptr<DeviceSettings> withWireless_; // the loaded settings with the wireless record handed over
    std::vector<SetupValue> values_;
};

#endif
