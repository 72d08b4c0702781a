// The three DDNS setters. Every variant writes "ddns_enable" alike; they differ in where the provider, the
// host name, the e-mail and the key are kept.
#ifndef SETROVA_KEEPER_DDNS_SETTER_VARIANTS_H
#define SETROVA_KEEPER_DDNS_SETTER_VARIANTS_H

#include <string>
#include <utility>

#include "devctl/api/server_controller.h"
#include "keeper/ddns_setter.h"

class DDNSSetter_Common : public IDDNSSetter {
  public:
    explicit DDNSSetter_Common(ServerManager* manager) : manager_(manager) {}
    int32_t SetEnabled(bool enabled) override;
    int32_t SetCustomServer(uint32_t code, const std::string& server) override;
    int32_t SetProvider(uint32_t code) override;

  protected:
    // The variant's own writes of the two providers it knows.
    virtual int32_t WriteMakerService() = 0;
    virtual int32_t WriteCustomServer(const std::string& server) = 0;

    // Queues `value` for the parameter `name`, which must exist on the device.
    int32_t Write(const std::string& name, const std::string& value);
    // Queues a boolean in the spelling the parameter holds now; -1 when that is no boolean word.
    int32_t WriteBoolean(const std::string& name, bool value);

  private:
    ServerManager* manager_;
};

// In the block the general getter reads (prefix "ddns_1_", or "ddns_" on a device without the "1_"
// block): "customenable" chooses between the maker service and the custom server, and the host name,
// e-mail and key go to "hostname", "usernameemail" and "passwordkey" (on a device with the "1_" block its
// "ddns_" names without the "1_" are not the ones in use).
class DDNSSetter_General : public DDNSSetter_Common {
  public:
    DDNSSetter_General(ServerManager* manager, std::string blockPrefix)
        : DDNSSetter_Common(manager), prefix_(std::move(blockPrefix)) {}
    int32_t SetHostName(const std::string& hostName) override;
    int32_t SetUser(const std::string& user) override;
    int32_t SetKey(const std::string& key) override;

  protected:
    int32_t WriteMakerService() override;
    int32_t WriteCustomServer(const std::string& server) override;

  private:
    std::string prefix_;
};

// "ddns_qmtx_..." parameters, each with a "temp" twin that the device's own pages edit; the host name is
// kept apart from its domain.
class DDNSSetter_Q7 : public DDNSSetter_Common {
  public:
    using DDNSSetter_Common::DDNSSetter_Common;
    int32_t SetHostName(const std::string& hostName) override;
    int32_t SetUser(const std::string& user) override;
    int32_t SetKey(const std::string& key) override;

  protected:
    int32_t WriteMakerService() override;
    int32_t WriteCustomServer(const std::string& server) override;

  private:
    int32_t WriteCustomFlags(bool custom);
};

// "ddns_provider" names the provider; the host name, e-mail and key go to that provider's own
// "ddns_<provider>_..." parameters, so they are refused until a provider was set on this setter.
class DDNSSetter_Marlow : public DDNSSetter_Common {
  public:
    using DDNSSetter_Common::DDNSSetter_Common;
    int32_t SetHostName(const std::string& hostName) override;
    int32_t SetUser(const std::string& user) override;
    int32_t SetKey(const std::string& key) override;

  protected:
    int32_t WriteMakerService() override;
    int32_t WriteCustomServer(const std::string& server) override;

  private:
    int32_t WriteProviderField(const char* field, const std::string& value);
    std::string prefix_; // "ddns_<provider>_" once a provider was set
};

#endif
