// The capability lookup: the cache first, then the device's system information over the product's legacy
// model table, written back to the cache.
#include "devctl/sysinfo/capability_lookup.h"

#include <cstring>
#include <vector>

#include "base/os_result.h"
#include "brand/legacy_models.h"
#include "devctl/sysinfo/sysinfo_reply.h"

namespace {

// Puts a text into its record field, the rest of the field cleared, so a replaced path leaves nothing of
// the one before it; the table's texts always fit.
template <size_t N> void SetText(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::memcpy(field, text, strnlen(text, N - 1));
}

CapabilityRecord RecordOfModelLine(const brand::LegacyModel& line) {
    CapabilityRecord record{};
    record.camNum = line.cameras;
    record.comNum = line.serialPorts;
    record.diNum = line.inputs;
    record.doNum = line.outputs;
    record.videoCodec = line.videoCodecs;
    record.audioCodec = line.audioCodecs;
    SetText(record.videoUrl, line.paths->video);
    SetText(record.rxUrl, line.paths->receive);
    SetText(record.txUrl, line.paths->transmit);
    SetText(record.quadUrl, line.paths->quad);
    SetText(record.ptzUrl, line.paths->ptz);
    SetText(record.recallUrl, line.paths->recall);
    SetText(record.presetUrl, line.paths->preset);
    SetText(record.getDiUrl, line.paths->input);
    SetText(record.setDoUrl, line.paths->output);
    SetText(record.uartUrl, line.paths->serial);
    record.mdWinNum = line.motionWindows;
    SetText(record.defaultVSize, line.defaultVideoSize);
    record.defaultQuality = line.defaultQuality;
    record.defaultProtocol = line.defaultProtocol;
    record.defaultMediaType = line.defaultMediaType;
    record.flag = line.flags;
    return record;
}

// Replaces the table's values by the reply's where the caller allows it and the reply gave them.
void OverrideFromReply(const SysinfoReply& reply, uint32_t flags, CapabilityRecord* record) {
    auto allowed = [&](uint32_t overrideBit, uint32_t presentBit) {
        return (flags & overrideBit) && (reply.present & presentBit);
    };
    if (allowed(CAPABILITY_OVERRIDE_VIDEO_PATH, SYSINFO_HAS_RTSP_ACCESS_NAME) &&
        strlen(reply.rtspAccessName) <= CAPABILITY_PATH_MAX)
        SetText(record->videoUrl, reply.rtspAccessName);
    if (allowed(CAPABILITY_OVERRIDE_CAMERA_COUNT, SYSINFO_HAS_CAMERA_NUMBER))
        record->camNum = reply.cameraNumber;
    if (allowed(CAPABILITY_OVERRIDE_INPUT_COUNT, SYSINFO_HAS_DI_NUMBER))
        record->diNum = reply.diNumber;
    if (allowed(CAPABILITY_OVERRIDE_OUTPUT_COUNT, SYSINFO_HAS_DO_NUMBER))
        record->doNum = reply.doNumber;
    if (allowed(CAPABILITY_OVERRIDE_VIDEO_CODEC, SYSINFO_HAS_VIDEO_CODEC))
        record->videoCodec = static_cast<int32_t>(reply.videoCodecs);
    if (allowed(CAPABILITY_OVERRIDE_AUDIO_CODEC, SYSINFO_HAS_AUDIO_CODEC))
        record->audioCodec = static_cast<int32_t>(reply.audioCodecs);
}

// The device's system information, parsed; false when it cannot be had or is rejected.
bool FetchReply(const CapabilityFetcher& fetcher, SysinfoReply* reply) {
    std::vector<char> body(CAPABILITY_REPLY_MAX);
    uint32_t size = CAPABILITY_REPLY_MAX;
    if (!fetcher.fetch || fetcher.fetch(fetcher.context, CAPABILITY_SYSINFO_PATH, body.data(), &size) != 0 ||
        size > CAPABILITY_REPLY_MAX)
        return false;
    return SysinfoReply_Parse(body.data(), size, reply) == OS_OK;
}

} // namespace

int32_t CapabilityLookup_Find(const char* folder, const char* modelName, uint32_t overrideFlags,
                              const CapabilityFetcher* fetcher, CapabilityRecord* record) {
    if (!modelName || !record)
        return OS_FAIL;
    if (CapabilityCache_Read(folder, modelName, record) == XMLDOC_OK)
        return OS_OK;
    if (!fetcher)
        return OS_FAIL;
    SysinfoReply reply;
    if (!FetchReply(*fetcher, &reply) ||
        std::strncmp(reply.model, modelName, CAPABILITY_MODEL_PREFIX_LENGTH) != 0)
        return OS_FAIL;
    // The reply's model passed the parser, so its line is in the table.
    CapabilityRecord built = RecordOfModelLine(*brand::FindLegacyModel(reply.model));
    OverrideFromReply(reply, overrideFlags, &built);
    SetText(built.serverName, modelName);
    CapabilityCache_Write(folder, &built); // a record that is not cached is fetched again next time
    *record = built;
    return OS_OK;
}
