// The DDNS getter and setter of a device generation, chosen together in one place so that a device's
// settings are read and written under the same parameter names.
#ifndef SETROVA_KEEPER_DDNS_VARIANT_H
#define SETROVA_KEEPER_DDNS_VARIANT_H

#include <cstdint>
#include <memory>

#include "devctl/api/server_controller.h"
#include "keeper/ddns_getter.h"
#include "keeper/ddns_setter.h"

struct DdnsVariant {
    std::unique_ptr<IDDNSGetter> getter;
    std::unique_ptr<IDDNSSetter> setter;
};

// Generation 4: the "Q7" family; 6: the "Marlow" family; any other: the general one. `manager` must
// outlive both.
DdnsVariant DdnsVariant_ForGeneration(int32_t generation, ServerManager* manager);

#endif
