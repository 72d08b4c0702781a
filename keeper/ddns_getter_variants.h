// The three DDNS getters. Every variant reads "ddns_enable" alike; they differ in where the provider, the
// host name, the e-mail and the key are kept. A parameter the device lacks reads as empty.
#ifndef SETROVA_KEEPER_DDNS_GETTER_VARIANTS_H
#define SETROVA_KEEPER_DDNS_GETTER_VARIANTS_H

#include <string>
#include <utility>

#include "keeper/ddns_getter.h"

class DDNSGetter_Common : public IDDNSGetter {
  public:
    explicit DDNSGetter_Common(ServerManager* manager) : manager_(manager) {}
    bool Supported() override;
    bool Enabled() override;

  protected:
    // 0 with the value, "" when the device lacks the parameter; otherwise the library's code.
    int32_t Read(const std::string& name, std::string* value);
    // Whether the parameter holds a true word; *result gets the read's code.
    bool ReadTrue(const std::string& name, int32_t* result);

  private:
    ServerManager* manager_;
};

// The block of "ddns_1_..." parameters, or of "ddns_..." on a device without the "1_" block (see
// DdnsVariant_ForGeneration); OEM firmware names other providers by number in "ddns_provider".
class DDNSGetter_General : public DDNSGetter_Common {
  public:
    DDNSGetter_General(ServerManager* manager, std::string blockPrefix)
        : DDNSGetter_Common(manager), prefix_(std::move(blockPrefix)) {}
    int32_t Provider(uint32_t* code, std::string* server) override;
    int32_t HostName(std::string* hostName) override;
    int32_t User(std::string* user) override;
    int32_t Key(std::string* key) override;

  private:
    std::string prefix_;
};

// "ddns_qmtx_..." parameters; the host name is kept without its domain.
class DDNSGetter_Q7 : public DDNSGetter_Common {
  public:
    using DDNSGetter_Common::DDNSGetter_Common;
    int32_t Provider(uint32_t* code, std::string* server) override;
    int32_t HostName(std::string* hostName) override;
    int32_t User(std::string* user) override;
    int32_t Key(std::string* key) override;
};

// "ddns_provider" names the provider from the provider table; each provider keeps its own
// "ddns_<provider>_..." parameters.
class DDNSGetter_Marlow : public DDNSGetter_Common {
  public:
    using DDNSGetter_Common::DDNSGetter_Common;
    int32_t Provider(uint32_t* code, std::string* server) override;
    int32_t HostName(std::string* hostName) override;
    int32_t User(std::string* user) override;
    int32_t Key(std::string* key) override;

  private:
    // The provider's table entry; false for a name outside the table (or a failed read, in *result).
    bool ProviderIndex(size_t* index, int32_t* result);
    // "ddns_<provider>_<field>" of the current provider; "" for a provider outside the table.
    int32_t ProviderField(const char* field, std::string* value);
};

#endif
