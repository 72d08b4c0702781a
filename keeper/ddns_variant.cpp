#include "keeper/ddns_variant.h"

#include "keeper/ddns_getter_variants.h"
#include "keeper/ddns_setter_variants.h"

namespace {

template <typename Getter, typename Setter> DdnsVariant Pair(ServerManager* manager) {
    DdnsVariant variant;
    variant.getter = std::make_unique<Getter>(manager);
    variant.setter = std::make_unique<Setter>(manager);
    return variant;
}

} // namespace

DdnsVariant DdnsVariant_ForGeneration(int32_t generation, ServerManager* manager) {
    switch (generation) {
    case 4:
        return Pair<DDNSGetter_Q7, DDNSSetter_Q7>(manager);
    case 6:
        return Pair<DDNSGetter_Marlow, DDNSSetter_Marlow>(manager);
    default:
        return Pair<DDNSGetter_General, DDNSSetter_General>(manager);
    }
}
