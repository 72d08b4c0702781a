/* The product data of this build: every name that is the maker's to choose lives here and nowhere else. */
#ifndef SETROVA_BRAND_H
#define SETROVA_BRAND_H

#include <cstddef>

namespace brand {

/* The four-character tag a device name must contain to be listed (unless every device is shown). */
extern const char* const kBrandTag;

/* Two old legacy model names are rewritten to the names of their successors, both in a discovered device's
 * name (whose first six characters are the model) and in the model name a legacy device reports at
 * connect. When replacementIfNinthIsA is set, a name whose ninth character is 'A' takes that replacement
 * instead of `replacement`. The successors' third characters decide their model families. */
struct LegacyModelRule {
    const char* matched;               /* six characters */
    const char* replacement;           /* six characters */
    const char* replacementIfNinthIsA; /* six characters, or nullptr for a fixed rewrite */
};
extern const LegacyModelRule kLegacyModelRules[2];

/* Rewrites the first six characters of `name` (a NUL-terminated text in a buffer of `size` bytes) in place
 * after kLegacyModelRules; any other name is left alone. */
void CorrectLegacyModelName(char* name, size_t size);

/* Legacy model names of the second legacy generation whatever their third character: each is compared with
 * the first six characters of a model name, without regard to case. */
extern const char* const kLegacyFamilyTwoPrefixes[5];

/* The one legacy model (six characters, compared without regard to case) that takes its system settings
 * (host name, date, time, root password) through the parameter CGI like the newer models, whatever its
 * third character. */
extern const char* const kLegacySetparamSystemModel;

/* The two-letter model-name prefix (compared without regard to case) of the legacy product line whose
 * config.ini spells the end of a firmware upgrade "No" instead of "NO". */
extern const char* const kLegacyTitleCaseConfigPrefix;

/* Three large public web sites that answer on port 80; the Internet reachability probe resolves and
 * connects to them. */
extern const char* const kWellKnownWebHosts[3];

/* Where the network keeper keeps its records of the alias addresses it added (one record per interface
 * index, holding the alias as dotted text): the vendor's and the application's names. The application's
 * name is also the one it registers in the firewall's list of authorised applications. */
extern const char* const kRecordVendor;
extern const char* const kRecordApplication;

/* The MAC text (12 hexadecimal digits) the network keeper hands to the IGD check. */
extern const char* const kIgdCheckMacText;

/* The brand word in the names of the files and folders that keep a device's access links. */
extern const char* const kFileBrandWord;

/* The About box: the maker's web address (shown and opened as a link) and the rights line. */
extern const char* const kWebAddress;
extern const char* const kRightsText;

/* What the server keeper reads from a device's firmware version, model name and capabilities. */

/* Two four-letter OEM tags: firmware whose version text carries one names its DDNS provider by number. */
extern const char* const kOemFirmwareTags[2];
/* The two-letter prefixes of the first, second and third product lines, at the start of a firmware version
 * (all three) or a model name (the third, which also decides wireless and the device generation). */
extern const char* const kProductLinePrefixes[3];
/* The two-letter prefix of the pan-tilt product line's model names: these devices take longer to answer
 * while they try a wireless network, so the connection test's result reads wait longer for them. */
extern const char* const kPanTiltModelPrefix;
/* The value of "capability_derivative_brand" that marks a device of this build's derivative brand. */
extern const char* const kDerivativeBrandValue;

/* The models whose host name setting holds at most 40 characters (60 on every other model): a device whose
 * model name contains one of these names gets the shorter limit. */
constexpr size_t kShortHostNameModelCount = 17;
extern const char* const kShortHostNameModels[kShortHostNameModelCount];

/* Dynamic DNS. */
/* The maker's DDNS domain: a host name registered with the maker service is HOST "." this domain. */
extern const char* const kMakerDdnsDomain;
/* The update host of the public dynamic-DNS service a device may be set to (outside the maker's service). */
extern const char* const kPublicDdnsUpdateHost;
/* The DDNS provider names of firmware that names its provider ("ddns_provider"), in the device's order:
 * entry 4 is the maker service and entry 5 a custom server of it. */
constexpr size_t kDdnsProviderCount = 7;
extern const char* const kDdnsProviderNames[kDdnsProviderCount];
constexpr size_t kDdnsMakerProviderIndex = 4;  /* "Kavo300" */
constexpr size_t kDdnsCustomProviderIndex = 5; /* "CustomKavo300" */

/* The maker's DDNS service: the server a host name is registered with and the TCP port it speaks its line
 * protocol on. */
extern const char* const kMakerDdnsServer;
extern const unsigned short kMakerDdnsPort;

/* The four public check-IP services that tell the PC its public address, in rotation order; what each
 * answers (path, marker before the address) is the DDNS client's to know. */
struct CheckIpServiceHost {
    const char* host;
    unsigned short port;
};
constexpr size_t kCheckIpServiceCount = 4;
extern const CheckIpServiceHost kCheckIpServices[kCheckIpServiceCount];

/* The maker service's string codec: the 64-character output alphabet, the eight divisors (each below 64),
 * the packing radix P (above 63; a packed group of four 6-bit digits times 64 stays below 2^32) and the
 * output radix Q (below 64; Q^6 exceeds 2^32). They must match the service. */
extern const char kStrCodecAlphabet[65];
constexpr size_t kStrCodecDivisorCount = 8;
extern const unsigned kStrCodecDivisors[kStrCodecDivisorCount];
constexpr unsigned kStrCodecPackRadix = 101;
constexpr unsigned kStrCodecOutputRadix = 53;

/* Firmware files. The header texts of a firmware package are stored with a position-dependent offset that
 * must match the packaging tool: byte i of a text (i counted from 0 in each text) is stored as the text's
 * byte plus kFirmwareTextOffsetStart plus i, modulo 256, and read back by subtracting the same. */
constexpr unsigned char kFirmwareTextOffsetStart = 0x4B;

} // namespace brand

#endif
