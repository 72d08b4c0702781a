// A stand-in for the server keeper behind the settings model: it holds loaded settings that a test fills
// in, records every setter call as one line ("SetIpAddress(10.0.0.5)") and answers each with 0 or with the
// status a test gave for that setter. It keeps no state of its own beyond that, so a test sees exactly what
// the model asked of the keeper.
#ifndef SETROVA_TESTS_SUPPORT_RECORDING_SETTINGS_KEEPER_H
#define SETROVA_TESTS_SUPPORT_RECORDING_SETTINGS_KEEPER_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "settings/settings_keeper.h"

class RecordingSettingsKeeper : public ISettingsKeeper {
  public:
    DeviceSettings settings;
    std::string loginPassword;
    uint32_t httpPort = 80;

    // Setter name ("SetHostName") -> the status it answers instead of 0.
    std::map<std::string, int32_t> refusals;
    // Every setter call, in order.
    std::vector<std::string> calls;
    // The record of the last SetWirelessConfig.
    TWirelessConfig lastWireless;

    const DeviceSettings& Settings() const override { return settings; }
    const std::string& LoginPassword() const override { return loginPassword; }
    uint32_t HttpPort() const override { return httpPort; }

    int32_t SetHostName(const std::string& hostName) override;
    int32_t SetRootPassword(const std::string& password) override;
    int32_t SetDateTimeMode(uint32_t mode) override;
    int32_t SetManualDateTime(const std::string& date, const std::string& time) override;
    int32_t SetNetworkType(uint32_t type) override;
    int32_t SetPppoeUser(const std::string& user) override;
    int32_t SetPppoePassword(const std::string& password) override;
    int32_t SetIpAddress(const std::string& address) override;
    int32_t SetSubnetMask(const std::string& mask) override;
    int32_t SetRouter(const std::string& router) override;
    int32_t SetDns1(const std::string& dns) override;
    int32_t SetDns2(const std::string& dns) override;
    int32_t SetDhcp(bool dhcp) override;
    int32_t SetHttpPort(uint32_t port) override;
    int32_t SetRtspPort(uint32_t port) override;
    int32_t SetRtpVideoPort(uint32_t port) override;
    int32_t SetRtpAudioPort(uint32_t port) override;
    int32_t SetUpnpPortForwarding(bool enabled) override;
    int32_t SetWirelessConfig(const TWirelessConfig& config) override;
    int32_t SetDdnsEnabled(bool enabled) override;
    int32_t SetDdnsSettings(const std::string& provider, const std::string& server, const std::string& hostName,
                            const std::string& user, const std::string& key) override;

  private:
    // Records "name(arguments)" and answers the status given for `name`, else 0.
    int32_t Record(const std::string& name, const std::string& arguments);
};

#endif
