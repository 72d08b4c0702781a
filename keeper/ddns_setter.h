// Writing a device's DDNS settings: three variants for the three ways device firmware families name their
// DDNS parameters, chosen with the getter of the same family (keeper/ddns_variant.h). Each operation queues
// its changes in the manager's pending batch; a parameter the device lacks is refused, never created.
#ifndef SETROVA_KEEPER_DDNS_SETTER_H
#define SETROVA_KEEPER_DDNS_SETTER_H

#include <cstdint>
#include <string>

// Provider codes a setter is given.
enum : uint32_t {
    kDdnsSetterCustomServer = 5, // a custom server of the maker service, with its name
    kDdnsSetterMakerService = 6,
    kDdnsSetterOtherProviderA = 7, // the public dynamic-DNS service
    kDdnsSetterOtherProviderB = 8,
    kDdnsSetterOtherProviderC = 9,
};

class IDDNSSetter {
  public:
    virtual ~IDDNSSetter() = default;

    // "ddns_enable" in the spelling the device used for it before. -1 when that spelling is no boolean.
    virtual int32_t SetEnabled(bool enabled) = 0;
    // A custom server of the maker service: -1 unless `code` is kDdnsSetterCustomServer and `server` is
    // not empty.
    virtual int32_t SetCustomServer(uint32_t code, const std::string& server) = 0;
    // A provider without a server name: the maker service. -1 for a code the variant cannot write.
    virtual int32_t SetProvider(uint32_t code) = 0;
    virtual int32_t SetHostName(const std::string& hostName) = 0;
    virtual int32_t SetUser(const std::string& user) = 0;
    virtual int32_t SetKey(const std::string& key) = 0;
};

#endif
