// The device's settings as the server keeper holds them: filled by the load right after the login, edited by
// the wizard through the settings model, written back by apply. Plain fields; the texts are the device's
// 8-bit parameter values.
#ifndef SETROVA_KEEPER_DEVICE_SETTINGS_H
#define SETROVA_KEEPER_DEVICE_SETTINGS_H

#include <cstdint>
#include <string>

// Letter-case styles of the wireless enumerations ("HEX"/"hex"/"Hex", "OPEN"/"open"/"Open", ...).
enum class LetterCase : uint32_t { kUnknown = 0, kUpper = 1, kLower = 2, kCapitalised = 3 };

// Spellings of booleans, found from "network_resetip" and used when writing booleans back.
enum class BooleanStyle : uint32_t {
    kUnknown = 0,
    kDigit = 1,       // "1" / "0"
    kUpper = 2,       // "YES" / "NO"
    kLower = 3,       // "yes" / "no"
    kCapitalised = 4, // "Yes" / "No"
    kTrueUpper = 5,   // "TRUE" / "FALSE"
    kTrueLower = 6,   // "true" / "false"
    kTrueCapitalised = 7, // "True" / "False"
};

// The values of TWirelessConfig's numbered fields: mode, encryption, algorithm, key format, authentication.
constexpr uint32_t kWirelessInfrastructure = 1;
constexpr uint32_t kWirelessAdhoc = 2;
constexpr uint32_t kWirelessEncryptionNone = 0;
constexpr uint32_t kWirelessEncryptionWep = 1;
constexpr uint32_t kWirelessEncryptionWpaPsk = 2;
constexpr uint32_t kWirelessEncryptionWpa2Psk = 3;
constexpr uint32_t kWirelessAlgorithmTkip = 1;
constexpr uint32_t kWirelessAlgorithmAes = 2;
// The algorithm of a device that has no "wireless_algorithm" setting.
constexpr uint32_t kNoAlgorithmSetting = 4;
constexpr uint32_t kWirelessKeyFormatHex = 1;
constexpr uint32_t kWirelessKeyFormatAscii = 2;
// The authentication of a WEP network chosen from the survey, until its connection test finds it.
constexpr uint32_t kWirelessAuthenticationUnknown = 0;
constexpr uint32_t kWirelessAuthenticationOpen = 1;
constexpr uint32_t kWirelessAuthenticationShared = 2;

// The device's wireless settings.
struct TWirelessConfig {
    std::string ssid;             // up to 32 bytes
    uint32_t mode = 0;            // 1 infrastructure, 2 ad-hoc
    uint32_t keyFormat = 0;       // 1 HEX, 2 ASCII
    LetterCase keyFormatCase = LetterCase::kUnknown;
    uint32_t authentication = 0;  // 1 Open, 2 Shared, 3 Auto
    LetterCase authenticationCase = LetterCase::kUnknown;
    uint32_t encryption = 0;      // 0 none, 1 WEP, 2 WPA-PSK, 3 WPA2-PSK
    uint32_t algorithm = 0;       // 1 TKIP, 2 AES, 3 TKIP and AES, 4 the device has no such setting
    int16_t keyLength = 0;        // 64 or 128 (bits)
    bool keyLengthSuffix = false; // the device writes its key length with a "b..." suffix ("64bit")
    bool encryptionIsWord = false; // the device spells the encryption "NO" / "YES" rather than "0" / "1"
    uint16_t defaultKey = 0;      // 1 to 4
    uint16_t channel = 0;         // ad-hoc radio channel
    std::string keys[4];          // WEP keys, up to 26 characters each
    std::string preSharedKey;     // WPA / WPA2, up to 64 characters
    bool wpa2Capable = false;     // copied by the smart wireless page when an access point is chosen
    std::string testEncryptionCode; // the encryption code the connection test sends, 2 characters
};

// The DDNS settings as the keeper holds them. Provider texts: "5" the maker service, "24" a custom server
// of it; "26", "1", "2" services of other providers.
struct DdnsSettings {
    bool supported = false;
    bool enabled = false;
    std::string provider;
    std::string server;
    bool customServer = false;
    std::string hostName;
    std::string user; // e-mail
    std::string key;  // secret
};

struct DeviceSettings {
    // System.
    std::string hostName;
    uint32_t dateTimeMode = 0; // 0 keep, 1 synchronise with the PC, 2 manual, 3 automatic (NTP)

    // Network.
    uint32_t networkType = 0; // 0 LAN, 1 PPPoE
    bool pppoeCapable = false;
    std::string pppoeUser;
    std::string pppoePassword; // secret
    std::string ipAddress;     // the device's own setting, as loaded
    std::string subnetMask;
    std::string router;
    std::string dns1;
    std::string dns2;
    bool dhcp = false;         // "network_resetip"
    std::string loadedIp;      // the keeper's address right after the load
    bool privateAddress = false;

    DdnsSettings ddns;

    // Ports.
    uint32_t alternateHttpPort = 0; // 0: none
    bool noAudio = false;
    bool rtspCapable = false;
    uint32_t rtspPort = 0;
    uint32_t rtpVideoPort = 0;
    uint32_t rtpAudioPort = 0;
    std::string mobileAccessName;

    // UPnP port forwarding.
    bool upnpCapable = false;
    bool upnpEnabled = false;

    // Wireless.
    bool wireless = false;
    TWirelessConfig wirelessConfig;
};

#endif
