// The keeper's wireless operations for the wizard's wireless pages: the device's site survey, its test of a
// network before the settings are applied (with the WEP authentication and key index it finds), and the
// radio channels of its region.
#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/os_result.h"
#include "brand/brand.h"
#include "keeper/channel_range.h"
#include "keeper/device_params.h"
#include "keeper/server_keeper.h"
#include "keeper/value_styles.h"
#include "keeper/wireless_test_request.h"

namespace {

constexpr char kSiteSurveyCgi[] = "/cgi-bin/admin/sitesurvey.cgi";
constexpr uint32_t kSiteSurveyReplySize = 4096;
constexpr char kTestResultCgi[] = "/cgi-bin/admin/wlconn_test_getresult.cgi";
constexpr uint32_t kTestResultReplySize = 1024;
// Reads of the result after the first one while the device is still testing or gives no answer.
constexpr uint32_t kTestResultRepeats = 30;
// The connection record's own time-out for the result reads (each read passes its own, which prevails).
constexpr uint32_t kTestRecordTimeoutMs = 2000;
constexpr uint32_t kPanTiltTestRecordTimeoutMs = 5000;
constexpr char kChannelCgi[] = "/cgi-bin/admin/wlan_ch.cgi";
constexpr uint32_t kChannelReplySize = 512;
constexpr uint32_t kDomainSize = 512;

bool IsRead(int32_t result) {
    return result == SERVER_OK || result == SERVER_MORE_DATA;
}

} // namespace

int32_t CServerKeeper::SiteSurvey(std::string* reply) {
    reply->clear();
    if (!settings_.wireless)
        return SERVER_KEEPER_E_NO_WIRELESS;
    return ReadCommandReply(kSiteSurveyCgi, reply, kSiteSurveyReplySize);
}

// One read of the test's result on a connection of its own, as the device may drop the keeper's while it
// changes networks. 0 with the answer, or the library's code.
int32_t CServerKeeper::ReadWirelessTestResult(std::string* reply) {
    ServerInfo info;
    FillServerInfo(&info);
    info.timeoutMs = modelName_.rfind(brand::kPanTiltModelPrefix, 0) == 0 ? kPanTiltTestRecordTimeoutMs
                                                                          : kTestRecordTimeoutMs;
    std::vector<char> buffer(kTestResultReplySize, '\0');
    uint32_t size = kTestResultReplySize;
    const int32_t result = ServerController_SendRequestBlock(
        controller_, &info, kTestResultCgi, 0, buffer.data(), &size, services_.waits.wirelessResultTimeoutMs);
    reply->assign(buffer.data(),
                  strnlen(buffer.data(), size < kTestResultReplySize ? size : kTestResultReplySize));
    Trace("[Wireless Connect testing] Server Return:" + *reply);
    return IsRead(result) ? SERVER_OK : result;
}

int32_t CServerKeeper::TestWirelessConnection(const TWirelessConfig& config, const std::string& pcAddress) {
    std::string request;
    int32_t result = WirelessTest_BuildRequest(config, pcAddress, &request);
    if (result)
        return result;
    if ((result = ServerManager_SendCommandBlock(manager_, request.c_str(), 1)))
        return result;
    Sleep(services_.waits.wirelessTestSettleMs);

    std::string reply;
    result = ReadWirelessTestResult(&reply);
    for (uint32_t repeat = 0; repeat < kTestResultRepeats &&
                              (result || reply.empty() || WirelessTest_Status(reply) == kWirelessTestRunning);
         ++repeat)
        result = ReadWirelessTestResult(&reply);
    if (result || WirelessTest_Status(reply) != kWirelessTestJoined)
        return OS_FAIL;
    if (config.encryption == kWirelessEncryptionWep)
        TakeWepDiscovery(config, reply);
    return SERVER_OK;
}

// The authentication and key index a WEP device joined with become the record's and are queued for Apply,
// each written only in a spelling the device itself used in its answer.
void CServerKeeper::TakeWepDiscovery(const TWirelessConfig& tested, const std::string& reply) {
    std::string authentication, keyIndex;
    if (!WirelessTest_ReadDiscovery(reply, &authentication, &keyIndex))
        return;
    TWirelessConfig& record = settings_.wirelessConfig;
    const struct {
        const char* word;
        uint32_t authentication;
    } kAuthentications[] = {{"shared", kWirelessAuthenticationShared}, {"open", kWirelessAuthenticationOpen}};
    for (const auto& entry : kAuthentications) {
        if (strcasecmp(authentication.c_str(), entry.word) != 0)
            continue;
        record.authentication = entry.authentication;
        if (LetterCase_Of(authentication, entry.word) != LetterCase::kUnknown)
            QueueParam("wireless_authmode", authentication);
    }
    if (keyIndex.size() != 1 || keyIndex[0] < '1' || keyIndex[0] > '4')
        return;
    record.defaultKey = static_cast<uint16_t>(keyIndex[0] - '0');
    QueueParam("wireless_keyselect", keyIndex);
    for (int key = 0; key < 4; ++key) {
        record.keys[key] = tested.keys[0];
        QueueParam(("wireless_key" + std::to_string(key + 1)).c_str(), tested.keys[0]);
    }
}

// The range the device's channel CGI names; false when the device has no such CGI or it cannot be read.
bool CServerKeeper::ReadDeviceChannels(uint32_t* first, uint32_t* last) {
    std::string answer;
    if (ReadCommandReply(kChannelCgi, &answer, kChannelReplySize))
        return false;
    ChannelRange_ReadDeviceAnswer(answer, first, last);
    return true;
}

// The region of the device's "wireless_domain"; the default region when the device has none, -1 when its
// value names no region or cannot be read.
int32_t CServerKeeper::DomainRegion() {
    std::string domain;
    const int32_t result = DeviceParams_Read(manager_, "wireless_domain", kDomainSize, &domain);
    if (DeviceParams_IsMissing(result))
        return kChannelRegionDefault;
    return result ? -1 : ChannelRange_RegionOfDomain(domain);
}

int32_t CServerKeeper::GetChannelRange(uint32_t* first, uint32_t* last) {
    if (channelFirst_ == 0 || channelLast_ == 0) {
        uint32_t begin = 0, end = 0;
        int32_t region = kChannelRegionFromDevice;
        if (!ReadDeviceChannels(&begin, &end)) {
            region = DomainRegion();
            if (!ChannelRange_OfRegion(region, &begin, &end))
                begin = end = 0;
        }
        // Anything unreadable, and a range no channel list can be built from, gets the default region.
        if (!ChannelRange_IsUsable(begin, end)) {
            region = kChannelRegionDefault;
            ChannelRange_OfRegion(region, &begin, &end);
        }
        channelFirst_ = begin;
        channelLast_ = end;
        channelRegion_ = region;
    }
    *first = channelFirst_;
    *last = channelLast_;
    return SERVER_OK;
}
