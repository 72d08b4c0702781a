// What the settings model needs of the server keeper: the loaded settings, the login password and the
// setters of the write side. The model talks to the keeper only through this, so it can be exercised
// against a recording stand-in without a device; ServerKeeperSettings (settings/server_keeper_settings.h)
// is the real keeper behind it.
#ifndef SETROVA_SETTINGS_SETTINGS_KEEPER_H
#define SETROVA_SETTINGS_SETTINGS_KEEPER_H

#include <cstdint>
#include <string>

#include "keeper/device_settings.h"

class ISettingsKeeper {
  public:
    virtual ~ISettingsKeeper() = default;

    virtual const DeviceSettings& Settings() const = 0;
    // The password of the last login.
    virtual const std::string& LoginPassword() const = 0;
    // The HTTP port the device is reached at.
    virtual uint32_t HttpPort() const = 0;

    // The keeper's setters: each returns 0 or the keeper's status, and nothing reaches the device before
    // the keeper applies.
    virtual int32_t SetHostName(const std::string& hostName) = 0;
    virtual int32_t SetRootPassword(const std::string& password) = 0;
    virtual int32_t SetDateTimeMode(uint32_t mode) = 0;
    virtual int32_t SetManualDateTime(const std::string& date, const std::string& time) = 0;
    virtual int32_t SetNetworkType(uint32_t type) = 0;
    virtual int32_t SetPppoeUser(const std::string& user) = 0;
    virtual int32_t SetPppoePassword(const std::string& password) = 0;
    virtual int32_t SetIpAddress(const std::string& address) = 0;
    virtual int32_t SetSubnetMask(const std::string& mask) = 0;
    virtual int32_t SetRouter(const std::string& router) = 0;
    virtual int32_t SetDns1(const std::string& dns) = 0;
    virtual int32_t SetDns2(const std::string& dns) = 0;
    virtual int32_t SetDhcp(bool dhcp) = 0;
    virtual int32_t SetHttpPort(uint32_t port) = 0;
    virtual int32_t SetRtspPort(uint32_t port) = 0;
    virtual int32_t SetRtpVideoPort(uint32_t port) = 0;
    virtual int32_t SetRtpAudioPort(uint32_t port) = 0;
    virtual int32_t SetUpnpPortForwarding(bool enabled) = 0;
    virtual int32_t SetWirelessConfig(const TWirelessConfig& config) = 0;
    virtual int32_t SetDdnsEnabled(bool enabled) = 0;
    virtual int32_t SetDdnsSettings(const std::string& provider, const std::string& server,
                                    const std::string& hostName, const std::string& user,
                                    const std::string& key) = 0;
};

#endif
