/*
 * Builds the setparam CGI command paths that turn a device's mobile stream on and off, chosen by
 * the stream kind and, for kinds 0 and 2, by whether the device uses the parameter-model spelling.
 * The on commands for kinds 2 and 4 end in an empty "roi_..._size=" value, and the caller appends
 * the region size that MobileStream_RegionSize took from the resolution list. The off commands
 * return kinds 0 and 2 to 640x480 and view mode 0.
 */
#include "keeper/mobile_stream.h"

#include <cctype>

namespace {

// The longest region text accepted; "1920x1080" is 9 characters, so it passes.
constexpr size_t kRegionSizeMax = 10;

bool AllDigits(const std::string& text) {
    // An empty side fails, so "x480" and "640x" are both rejected.
    if (text.empty())
        return false;
    for (char c : text) {
        // The cast keeps a negative char away from isdigit, where it would be undefined.
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

constexpr char kKind0ParameterModel[] =
    "/cgi-bin/admin/setparam.cgi?videoin_c0_s0_resolution=176x144&videoin_c0_s0_codectype=mpeg4"
    "&audioin_c0_s0_codectype=GAMR&audioin_c0_s0_gamr_bitrate=12200";
constexpr char kKind0Other[] =
    "/cgi-bin/admin/setparam.cgi?video.resolution=176x144&video.codectype=0&audio.type=GAMR"
    "&audio.amrbitrate=12200&audio.transfermode=3&system.viewmode=1&video_maxframe=5&video_bitrate=40000"
    "&video_quality=0";
// Kind 2 on parameter-model devices: the resolution is written as the device spells it, followed by the
// settings common to both spellings.
constexpr char kKind2ParameterModelNamed[] = "/cgi-bin/admin/setparam.cgi?videoin_c0_s1_resolution=QCIF";
constexpr char kKind2ParameterModelSized[] = "/cgi-bin/admin/setparam.cgi?videoin_c0_s1_resolution=176x144";
constexpr char kKind2ParameterModelRest[] =
    "&videoin_c0_s1_codectype=mpeg4&audioin_c0_s0_codectype=gamr&audioin_c0_s0_gamr_bitrate=12200"
    "&videoin_c0_s1_mpeg4_maxframe=5&videoin_c0_s1_mpeg4_ratecontrolmode=cbr&videoin_c0_s1_mpeg4_bitrate=40000"
    "&videoin_c0_s1_mpeg4_intraperiod=1000&roi_c0_s1_home=0,0&roi_c0_s1_size=";
constexpr char kKind2Other[] =
    "/cgi-bin/admin/setparam.cgi?videoin_c0_s1_resolution=176x144&videoin_c0_s1_codectype=0&audio.type=gamr"
    "&audio.amrbitrate=12200&audio.transfermode=3&system.viewmode=1&roi_c0_s1_home=0,0&roi_c0_s1_size=";
constexpr char kKind4[] =
    "/cgi-bin/admin/setparam.cgi?videoin_c0_s2_codectype=mpeg4&videoin_c0_s2_resolution=176x144"
    "&audioin_c0_s0_codectype=gamr&audioin_c0_s0_gamr_bitrate=12200&videoin_c0_s2_mpeg4_maxframe=5"
    "&videoin_c0_s2_mpeg4_ratecontrolmode=cbr&videoin_c0_s2_mpeg4_bitrate=40000"
    "&videoin_c0_s2_mpeg4_intraperiod=1000&roi_c0_s2_home=0,0&roi_c0_s2_size=";

} // namespace

bool MobileStream_NeedsRegion(uint32_t kind) {
    return kind == 2 || kind == 4;
}

bool MobileStream_RegionSize(const std::string& resolutions, std::string* region) {
    // For "176x144,640x480,1280x1024" the last entry is "1280x1024"; with no comma the whole list
    // is the entry, and a trailing comma leaves an empty entry, which fails.
    const size_t comma = resolutions.rfind(',');
    const std::string last = comma == std::string::npos ? resolutions : resolutions.substr(comma + 1);
    // The split is at the first 'x', so "12x34x5" leaves "34x5" as the height, which is not all
    // digits.
    const size_t x = last.find('x');
    if (last.size() > kRegionSizeMax || x == std::string::npos || !AllDigits(last.substr(0, x)) ||
        !AllDigits(last.substr(x + 1)))
        return false;
    *region = last;
    return true;
}

std::string MobileStream_OnUrl(uint32_t kind, bool parameterModel, bool namedResolution, const std::string& region) {
    switch (kind) {
    case 0:
        return parameterModel ? kKind0ParameterModel : kKind0Other;
    case 2:
        // The other spelling has a single command, ending in the region.
        if (!parameterModel)
            return kKind2Other + region;
        // Only the resolution prefix differs between the two spellings; the shared settings and
        // the region follow it.
        return std::string(namedResolution ? kKind2ParameterModelNamed : kKind2ParameterModelSized) +
               kKind2ParameterModelRest + region;
    case 4:
        // Kind 4 uses one spelling whatever the device's model.
        return kKind4 + region;
    default:
        // An empty command tells the caller there is nothing to send.
        return "";
    }
}

const char* MobileStream_OffUrl(uint32_t kind) {
    switch (kind) {
    case 0:
        return "/cgi-bin/admin/setparam.cgi?video.resolution=640x480&system.viewmode=0";
    case 2:
        return "/cgi-bin/admin/setparam.cgi?videoin_c0_s1_resolution=640x480&system.viewmode=0";
    // Kind 4, like every kind other than 0 and 2, has no off command.
    default:
        return nullptr;
    }
}
