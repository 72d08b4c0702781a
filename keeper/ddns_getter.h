// Reading a device's DDNS settings: three variants for the three ways device firmware families name their
// DDNS parameters, chosen with the setter of the same family by the device generation when the keeper
// loads the device (keeper/ddns_variant.h).
#ifndef SETROVA_KEEPER_DDNS_GETTER_H
#define SETROVA_KEEPER_DDNS_GETTER_H

#include <cstdint>
#include <string>

#include "devctl/api/server_controller.h"

// Provider codes of a getter.
enum : uint32_t {
    kDdnsGetterMakerService = 4,
    kDdnsGetterCustomServer = 5,
    kDdnsGetterOtherProviderA = 7, // the public dynamic-DNS service
    kDdnsGetterOtherProviderB = 8,
    kDdnsGetterOtherProviderC = 9,
    // A provider name the device reports that is none of the provider table's.
    kDdnsGetterUnlistedProvider = 0xFF,
};

class IDDNSGetter {
  public:
    virtual ~IDDNSGetter() = default;

    // Whether the device has the parameter "ddns_enable".
    virtual bool Supported() = 0;
    // Whether "ddns_enable" holds a true word.
    virtual bool Enabled() = 0;
    // The provider code and, for a custom server, its name. 0 or the library's code.
    virtual int32_t Provider(uint32_t* code, std::string* server) = 0;
    virtual int32_t HostName(std::string* hostName) = 0;
    virtual int32_t User(std::string* user) = 0;
    virtual int32_t Key(std::string* key) = 0;

    // Devices whose firmware carries one of the OEM tags name their provider by number.
    void SetOemForm(bool oemForm) { oemForm_ = oemForm; }
    bool OemForm() const { return oemForm_; }

  protected:
    bool oemForm_ = false;
};

#endif
