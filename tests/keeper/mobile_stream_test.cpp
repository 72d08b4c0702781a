// The mobile stream's commands: the region size taken from the device only as a plain WIDTHxHEIGHT, and the
// command of each stream kind as the device expects it.
#include <gtest/gtest.h>

#include <string>

#include "keeper/mobile_stream.h"

namespace {

// Each case gives the device's resolution list and the region expected from it, the last entry of
// the list. Only digits, a lowercase x and digits are taken, with nothing after them.
// "12345x123456" is refused because it is 12 characters long.
TEST(MobileStream, TakesTheLastResolutionOnlyAsAPlainSize) {
    const struct {
        const char* resolutions;
        const char* region; // nullptr: refused
    } kCases[] = {
        {"176x144", "176x144"},
        {"640x480,320x240,176x144", "176x144"},
        {"1280x1024", "1280x1024"},
        {"176x144&system_reset=1", nullptr}, // would add a parameter to the command
        {"640x480,176x144&a=b", nullptr},
        {"176x144 ", nullptr},
        {"176X144", nullptr},
        {"x144", nullptr},
        {"176x", nullptr},
        {"640x480,", nullptr},
        {"", nullptr},
        {"12345x123456", nullptr}, // longer than the device's 10 characters
    };
    for (const auto& c : kCases) {
        // Seeding the output with "unchanged" shows that a refused list leaves the caller's string
        // as it was.
        std::string region = "unchanged";
        // The return value must be true exactly when the case expects a region.
        EXPECT_EQ(MobileStream_RegionSize(c.resolutions, &region), c.region != nullptr) << c.resolutions;
        EXPECT_EQ(region, c.region ? c.region : "unchanged") << c.resolutions;
    }
}

// The expected command URLs are compared whole, so the order of their parameters counts. Kinds 1
// and 3 have no on command, and only kinds 0 and 2 have an off command.
TEST(MobileStream, BuildsEachKindsCommand) {
    const struct {
        uint32_t kind;
        // Chooses the parameter names, such as videoin_c0_s0_resolution, over the dotted names,
        // such as video.resolution.
        bool parameterModel;
        // In the table this only changes kind 2's resolution, from 176x144 to QCIF.
        bool named;
        const char* url;
    } kCases[] = {
        {0, true, false,
         "/cgi-bin/admin/setparam.cgi?videoin_c0_s0_resolution=176x144&videoin_c0_s0_codectype=mpeg4&audioin_c0_"
         "s0_codectype=GAMR&audioin_c0_s0_gamr_bitrate=12200"},
        {0, false, false,
         "/cgi-bin/admin/setparam.cgi?video.resolution=176x144&video.codectype=0&audio.type=GAMR&audio.amrbitrate="
         "12200&audio.transfermode=3&system.viewmode=1&video_maxframe=5&video_bitrate=40000&video_quality=0"},
        {2, true, true,
         "/cgi-bin/admin/setparam.cgi?videoin_c0_s1_resolution=QCIF&videoin_c0_s1_codectype=mpeg4&audioin_c0_s0_"
         "codectype=gamr&audioin_c0_s0_gamr_bitrate=12200&videoin_c0_s1_mpeg4_maxframe=5&videoin_c0_s1_mpeg4_"
         "ratecontrolmode=cbr&videoin_c0_s1_mpeg4_bitrate=40000&videoin_c0_s1_mpeg4_intraperiod=1000&roi_c0_s1_"
         "home=0,0&roi_c0_s1_size=320x240"},
        {2, true, false,
         "/cgi-bin/admin/setparam.cgi?videoin_c0_s1_resolution=176x144&videoin_c0_s1_codectype=mpeg4&audioin_c0_"
         "s0_codectype=gamr&audioin_c0_s0_gamr_bitrate=12200&videoin_c0_s1_mpeg4_maxframe=5&videoin_c0_s1_mpeg4_"
         "ratecontrolmode=cbr&videoin_c0_s1_mpeg4_bitrate=40000&videoin_c0_s1_mpeg4_intraperiod=1000&roi_c0_s1_"
         "home=0,0&roi_c0_s1_size=320x240"},
        {2, false, false,
         "/cgi-bin/admin/setparam.cgi?videoin_c0_s1_resolution=176x144&videoin_c0_s1_codectype=0&audio.type=gamr&"
         "audio.amrbitrate=12200&audio.transfermode=3&system.viewmode=1&roi_c0_s1_home=0,0&roi_c0_s1_size=320x240"},
        {4, true, false,
         "/cgi-bin/admin/setparam.cgi?videoin_c0_s2_codectype=mpeg4&videoin_c0_s2_resolution=176x144&audioin_c0_"
         "s0_codectype=gamr&audioin_c0_s0_gamr_bitrate=12200&videoin_c0_s2_mpeg4_maxframe=5&videoin_c0_s2_mpeg4_"
         "ratecontrolmode=cbr&videoin_c0_s2_mpeg4_bitrate=40000&videoin_c0_s2_mpeg4_intraperiod=1000&roi_c0_s2_"
         "home=0,0&roi_c0_s2_size=320x240"},
        {1, true, false, ""},
        {3, true, false, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.parameterModel ? " parameter model" : ""));
        // The region "320x240" shows up only in the URLs of kinds 2 and 4, as
        // roi_c0_sN_size=320x240.
        EXPECT_EQ(MobileStream_OnUrl(c.kind, c.parameterModel, c.named, "320x240"), c.url);
        // The region is needed by exactly the kinds whose URLs carry a roi size.
        EXPECT_EQ(MobileStream_NeedsRegion(c.kind), c.kind == 2 || c.kind == 4);
    }
    // The off command sets the resolution back to 640x480 and system.viewmode back to 0.
    EXPECT_STREQ(MobileStream_OffUrl(0), "/cgi-bin/admin/setparam.cgi?video.resolution=640x480&system.viewmode=0");
    EXPECT_STREQ(MobileStream_OffUrl(2),
                 "/cgi-bin/admin/setparam.cgi?videoin_c0_s1_resolution=640x480&system.viewmode=0");
    // Kind 4 has an on command but still no off command.
    for (uint32_t kind : {1u, 3u, 4u})
        EXPECT_EQ(MobileStream_OffUrl(kind), nullptr) << kind;
}

} // namespace
