// libFuzzer target: the device's wireless answers. The input is read as a site survey (every listed access
// point's texts must fit their fields, the SSID at most 32 bytes), as a connection-test result (the
// discovered authentication and key index at most 63 characters each) and as a channel CGI answer (a usable
// range never reaches past the highest channel).
#include <cstddef>
#include <cstdint>
#include <string>

#include "keeper/channel_range.h"
#include "keeper/wireless_test_request.h"
#include "settings/site_survey.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string answer(reinterpret_cast<const char*>(data), size);

    for (const SurveyAccessPoint& ap : SiteSurvey_Read(answer)) {
        if (ap.ssid.size() > 32 || ap.number.size() > 2 || ap.bssid.size() > 17 || ap.channel.size() > 2 ||
            ap.encryptionCode.size() > 2 || ap.signal.size() > 2)
            __builtin_trap();
        SiteSurvey_EncryptionWord(ap);
        SiteSurvey_AlgorithmWord(ap);
    }

    std::string authentication, keyIndex;
    WirelessTest_ReadDiscovery(answer, &authentication, &keyIndex);
    if (authentication.size() > 63 || keyIndex.size() > 63 || WirelessTest_Status(answer).size() > 2)
        __builtin_trap();

    uint32_t first = 0, last = 0;
    ChannelRange_ReadDeviceAnswer(answer, &first, &last);
    if (ChannelRange_IsUsable(first, last) && (first == 0 || last > 196 || first > last))
        __builtin_trap();
    return 0;
}
