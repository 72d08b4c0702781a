#include "brand/legacy_models.h"

#include <cstring>
#include <strings.h>

namespace brand {

namespace {

constexpr size_t kLineCharacters = 3;

// Codec numbers of the legacy lines: video 1 MJPEG, 2 MPEG-4; audio 1 G.711, 2 AMR.
constexpr int32_t kMjpeg = 1 << 1;
constexpr int32_t kMpeg4 = 1 << 2;
constexpr int32_t kG711 = 1 << 1;
constexpr int32_t kAmr = 1 << 2;

// The CGIs of the three kinds of legacy device: MJPEG cameras, MPEG-4 cameras (their presets are set
// through the setup pages) and four-channel video servers.
const LegacyPaths kMjpegCameraPaths = {
    "/cgi-bin/video.jpg",   "/cgi-bin/audiorx.cgi",    "/cgi-bin/audiotx.cgi", "",
    "/cgi-bin/camctrl.cgi", "/cgi-bin/recall.cgi",     "/cgi-bin/preset.cgi",  "/cgi-bin/getdi.cgi",
    "/cgi-bin/setdo.cgi",   "/cgi-bin/uartchannel.cgi"};
const LegacyPaths kMpeg4CameraPaths = {
    "/cgi-bin/video.cgi",   "/cgi-bin/audiorx.cgi",    "/cgi-bin/audiotx.cgi", "",
    "/cgi-bin/camctrl.cgi", "/cgi-bin/recall.cgi",     "/setup/preset.cgi",    "/cgi-bin/getdi.cgi",
    "/cgi-bin/setdo.cgi",   "/cgi-bin/uartchannel.cgi"};
const LegacyPaths kVideoServerPaths = {
    "/cgi-bin/video.cgi",      "/cgi-bin/audiorx.cgi", "",
    "/cgi-bin/quad.jpg",       "/cgi-bin/camctrl.cgi", "/cgi-bin/recall.cgi",
    "/cgi-bin/preset.cgi",     "/cgi-bin/getdi.cgi",   "/cgi-bin/setdo.cgi",
    "/cgi-bin/uartchannel.cgi"};

// The third character decides the family of a line: "7" 1, "6" 2, "3" 3, "2" 4. QN1 and QN5 are the old
// names of the QN3 and QN2 lines; QL0 and QV0 are second-generation lines by name; QT3150 is the family-3
// model that takes its system settings through the parameter CGI.
// prefix, cameras, serial ports, inputs, outputs, video and audio codecs, paths, motion windows, default
// video size, quality, protocol and media type, flags.
const LegacyModel kLegacyModels[] = {
    {"QN7000", 1, 0, 1, 1, kMjpeg, 0, &kMjpegCameraPaths, 3, "CIF", 3, 1, 1, 0},
    {"QN6000", 1, 1, 1, 1, kMjpeg | kMpeg4, kG711, &kMjpegCameraPaths, 3, "CIF", 3, 1, 2, 0},
    {"QL0000", 1, 0, 1, 1, kMjpeg, kG711, &kMjpegCameraPaths, 3, "CIF", 3, 1, 2, 0},
    {"QV0000", 1, 1, 1, 1, kMjpeg, 0, &kMjpegCameraPaths, 3, "CIF", 3, 1, 1, 0},
    {"QN3000", 1, 1, 1, 1, kMpeg4, kG711 | kAmr, &kMpeg4CameraPaths, 3, "352x240", 3, 2, 2, 0},
    {"QN1000", 1, 1, 1, 1, kMpeg4, kG711, &kMpeg4CameraPaths, 3, "352x240", 3, 2, 2, 0},
    {"QT3000", 1, 0, 1, 1, kMpeg4, kG711, &kMpeg4CameraPaths, 3, "352x240", 3, 2, 2, 0},
    {"QN2000", 4, 2, 4, 4, kMjpeg | kMpeg4, kG711, &kVideoServerPaths, 3, "352x240", 3, 2, 2, 0},
    {"QN5000", 4, 2, 4, 4, kMjpeg, 0, &kVideoServerPaths, 3, "352x240", 3, 2, 1, 0},
};

} // namespace

const LegacyModel* FindLegacyModel(const char* modelName) {
    if (!modelName || strnlen(modelName, kLineCharacters) < kLineCharacters)
        return nullptr;
    for (const LegacyModel& model : kLegacyModels) {
        if (strncasecmp(model.prefix, modelName, kLineCharacters) == 0)
            return &model;
    }
    return nullptr;
}

} // namespace brand
