/* The product data of this build: every name that is the maker's to choose lives here and nowhere else. */
#ifndef SETROVA_BRAND_H
#define SETROVA_BRAND_H

#include <cstddef>

namespace brand {

/* The four-character tag a device name must contain to be listed (unless every device is shown). */
extern const char* const kBrandTag;

/* Legacy devices report an old model name in the first six characters of their device name; the merge
 * rewrites it in place. When replacementIfNinthIsA is set, a name whose ninth character is 'A' takes that
 * replacement instead of `replacement`. */
struct LegacyModelRule {
    const char* matched;               /* six characters */
    const char* replacement;           /* six characters */
    const char* replacementIfNinthIsA; /* six characters, or nullptr for a fixed rewrite */
};
extern const LegacyModelRule kLegacyModelRules[2];

/* Three large public web sites that answer on port 80; the Internet reachability probe resolves and
 * connects to them. */
extern const char* const kWellKnownWebHosts[3];

} // namespace brand

#endif
