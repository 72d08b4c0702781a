// The texts of the device's wireless connection test, without the device: the request the keeper POSTs to
// "/cgi-bin/admin/wlconn_test_start.cgi", and the reading of what "/cgi-bin/admin/wlconn_test_getresult.cgi"
// answers. Pure, so that the exact bytes are tested on their own.
#ifndef SETROVA_KEEPER_WIRELESS_TEST_REQUEST_H
#define SETROVA_KEEPER_WIRELESS_TEST_REQUEST_H

#include <cstdint>
#include <string>

#include "keeper/device_settings.h"

// The device's test statuses (the second and third characters of its answer).
constexpr char kWirelessTestJoined[] = "00";
constexpr char kWirelessTestRunning[] = "02";

// A text between double quotes, with a backslash before every double quote, backslash and back-quote in
// it; a text whose quoted form would be longer than 256 characters goes as it is.
std::string WirelessTest_Quote(const std::string& text);

// The whole request, "/cgi-bin/admin/wlconn_test_start.cgi?" followed by six lines separated by LF:
// EZ_SSID (quoted), EZ_NetworkType ("Infra" for mode 1, "Adhoc" for mode 2), EZ_Channel, EZ_Encrypt (the
// record's test encryption code), EZ_Key and EZ_RemoteIP (`pcAddress`). The key: WEP sends keys[0], a 5- or
// 13-character (ASCII) key as two lower-case hexadecimal digits per character, any other quoted; WPA-PSK and
// WPA2-PSK the quoted pre-shared key; no encryption nothing. 0 with *url set, or OS_E_BAD_ARGUMENT for a
// mode or encryption without a test word, or a text holding CR, LF or NUL, which would break the lines.
int32_t WirelessTest_BuildRequest(const TWirelessConfig& config, const std::string& pcAddress,
                                  std::string* url);

// The status of a result answer: its second and third characters, "" for a shorter answer.
std::string WirelessTest_Status(const std::string& reply);

// What a WEP device found while it joined: from the answer's second character on, four blank-separated
// fields, of which the third is the authentication ("Open", "Shared" in any case) and the fourth the key
// index. A field longer than 63 characters makes the whole answer unreadable: false, both texts empty.
// A missing field is empty.
bool WirelessTest_ReadDiscovery(const std::string& reply, std::string* authentication, std::string* keyIndex);

#endif
