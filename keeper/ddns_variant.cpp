#include "keeper/ddns_variant.h"

#include <string>

#include "keeper/ddns_getter_variants.h"
#include "keeper/ddns_setter_variants.h"
#include "keeper/device_params.h"

namespace {

template <typename Getter, typename Setter, typename... Extra>
DdnsVariant Pair(ServerManager* manager, const Extra&... extra) {
    DdnsVariant variant;
    variant.getter = std::make_unique<Getter>(manager, extra...);
    variant.setter = std::make_unique<Setter>(manager, extra...);
    return variant;
}

// The general family keeps its DDNS settings in the "ddns_1_" block; a device without that block (the
// legacy families know only the "ddns_" names) keeps them under "ddns_".
std::string GeneralBlockPrefix(ServerManager* manager) {
    constexpr uint32_t kHostNameField = 128;
    std::string hostName;
    return DeviceParams_IsMissing(DeviceParams_Read(manager, "ddns_1_hostname", kHostNameField, &hostName))
               ? "ddns_"
               : "ddns_1_";
}

} // namespace

DdnsVariant DdnsVariant_ForGeneration(int32_t generation, ServerManager* manager) {
    switch (generation) {
    case 4:
        return Pair<DDNSGetter_Q7, DDNSSetter_Q7>(manager);
    case 6:
        return Pair<DDNSGetter_Marlow, DDNSSetter_Marlow>(manager);
    default:
        return Pair<DDNSGetter_General, DDNSSetter_General>(manager, GeneralBlockPrefix(manager));
    }
}
