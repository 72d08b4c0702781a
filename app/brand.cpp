/*
 * Defines the brand tag, the legacy model rules and the web hosts declared in the header.
 */
#include "app/brand.h"

namespace brand {

const char* const kBrandTag = "SETR";

const LegacyModelRule kLegacyModelRules[2] = {
    {"QN1100", "QN1110", "QN1120"},
    {"QN2200", "QN2210", nullptr},
};

const char* const kWellKnownWebHosts[3] = {"www.wikipedia.org", "www.debian.org", "www.kernel.org"};

} // namespace brand
