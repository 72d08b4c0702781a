// A legacy device's system-information reply (the Model line, the keys with their kinds and limits) and
// the capability lookup over it: the cache first, a fetch otherwise, the caller's override bits, and the
// record written back.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/os_result.h"
#include "devctl/sysinfo/capability_lookup.h"
#include "devctl/sysinfo/sysinfo_reply.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

// A legacy model of the product's table, and its family-4 line's neighbour that is not in it.
const char kModel[] = "QN2100";
const char kUnknownModel[] = "QX2100";

struct Parsed {
    int32_t result;
    SysinfoReply reply;
};

Parsed Parse(const std::string& text) {
    Parsed parsed{0, {}};
    parsed.result = SysinfoReply_Parse(text.data(), static_cast<uint32_t>(text.size()), &parsed.reply);
    return parsed;
}

// A reply of kModel with `lines` after its Model line.
Parsed ParseWith(const std::string& lines) {
    return Parse(std::string("Model=") + kModel + "\r\n" + lines);
}

TEST(SysinfoReplyTest, ReadsEveryRecognisedKey) {
    // The Model line is read first wherever it stands; LF alone also ends a line.
    Parsed parsed = Parse("HostName=lobby cam\r\n"
                          "Location=hall=east\r\n"
                          "Model=QN2100-B\r\n"
                          "CapVersion=1.12\r\n"
                          "Event=3\n"
                          "RTSPPort=554\r\n"
                          "RTSPAccessName=live.sdp\r\n"
                          "Preset0=door\r\n"
                          "Preset9=gate\r\n"
                          "PTZEnabled2=1\r\n"
                          "CameraNumber=4\r\n"
                          "UartNumber=2\r\n"
                          "DINumber=4\r\n"
                          "DONumber=1\r\n"
                          "VideoCodec=1,2\r\n"
                          "AudioCodec=0,31\r\n"
                          "MotionDetectionMethod=2\r\n"
                          "StreamingProtocol=3\r\n"
                          "no equals sign\r\n"
                          "Unknown=ignored\r\n");
    ASSERT_EQ(parsed.result, OS_OK);
    const SysinfoReply& r = parsed.reply;
    EXPECT_STREQ(r.model, "QN2100-B");
    EXPECT_STREQ(r.hostName, "lobby cam");
    EXPECT_STREQ(r.location, "hall=east") << "a value runs from the first '=' to the line's end";
    EXPECT_EQ(r.capVersionMajor, 1);
    EXPECT_EQ(r.capVersionMinor, 12);
    EXPECT_EQ(r.event, 3);
    EXPECT_EQ(r.rtspPort, 554);
    EXPECT_STREQ(r.rtspAccessName, "live.sdp");
    EXPECT_STREQ(r.preset[0], "door");
    EXPECT_STREQ(r.preset[9], "gate");
    EXPECT_EQ(r.presetPresent, (1u << 0) | (1u << 9));
    EXPECT_EQ(r.ptzEnabled[2], 1);
    EXPECT_EQ(r.ptzEnabledPresent, 1u << 2);
    EXPECT_EQ(r.cameraNumber, 4);
    EXPECT_EQ(r.uartNumber, 2);
    EXPECT_EQ(r.diNumber, 4);
    EXPECT_EQ(r.doNumber, 1);
    EXPECT_EQ(r.videoCodecs, (1u << 1) | (1u << 2));
    EXPECT_EQ(r.audioCodecs, (1u << 0) | (1u << 31));
    EXPECT_EQ(r.motionDetectionMethod, 2);
    EXPECT_EQ(r.streamingProtocols, 1u << 3);
    EXPECT_EQ(r.present, 0x3FFFu) << "every key given";
}

TEST(SysinfoReplyTest, AReplyWithoutAKnownModelIsRejected) {
    const std::string cases[] = {
        "",
        "HostName=cam\r\nCameraNumber=1\r\n",           // no Model line
        std::string("Model=") + kUnknownModel + "\r\n", // a model line the product does not know
        "Model=QN\r\n",                                 // too short to name a line
        "Model=\r\n",
        std::string("ModelName=") + kModel + "\r\n", // a key counts only whole
        std::string("model=") + kModel + "\r\n",
        std::string("Model=") + kModel + std::string(SYSINFO_VALUE_MAX - 5, 'x') + "\r\n", // 301 characters
    };
    for (const std::string& text : cases) {
        Parsed parsed = Parse(text);
        EXPECT_EQ(parsed.result, OS_FAIL) << text;
        EXPECT_EQ(parsed.reply.present, 0u) << text;
    }
    // The longest value is taken whole.
    Parsed longest = Parse(std::string("Model=") + kModel + std::string(SYSINFO_VALUE_MAX - 6, 'x'));
    EXPECT_EQ(longest.result, OS_OK);
    EXPECT_EQ(std::strlen(longest.reply.model), size_t{SYSINFO_VALUE_MAX});
    // The first Model line counts.
    EXPECT_EQ(Parse(std::string("Model=") + kModel + "\r\nModel=" + kUnknownModel).result, OS_OK);
    EXPECT_EQ(Parse(std::string("Model=") + kUnknownModel + "\r\nModel=" + kModel).result, OS_FAIL);
    EXPECT_EQ(SysinfoReply_Parse(nullptr, 0, &longest.reply), OS_FAIL);
}

// Values are taken whole or not at all: a line over a limit or of the wrong kind leaves its field empty.
TEST(SysinfoReplyTest, ValuesOverTheirLimitOrOfTheWrongKindAreSkipped) {
    const std::string host32(SYSINFO_SHORT_TEXT_MAX, 'h');
    const std::string name256(SYSINFO_ACCESS_NAME_MAX, 'a');
    Parsed fits = ParseWith("HostName=" + host32 + "\r\nRTSPAccessName=" + name256 + "\r\nPreset4=" + host32);
    EXPECT_EQ(std::string(fits.reply.hostName), host32);
    EXPECT_EQ(std::string(fits.reply.rtspAccessName), name256);
    EXPECT_EQ(std::string(fits.reply.preset[4]), host32);

    const std::string skipped[] = {
        "HostName=" + host32 + "h",
        "Location=" + host32 + "l",
        "RTSPAccessName=" + name256 + "a",
        "CameraNumber=4x",
        "CameraNumber=",
        "CameraNumber=99999999999",
        "CapVersion=1",
        "CapVersion=1.x",
        "VideoCodec=1,,2",
        "VideoCodec=32",
        "VideoCodec=-1",
        "HostNameX=cam", // keys are compared whole
        "hostname=cam",
        "Preset=door", // an indexed key takes exactly one digit
        "Preset10=door",
        "PresetA=door",
        "Preset3=" + host32 + "p",
        "PTZEnabled=1",
        "PTZEnabled12=1",
        "PTZEnabled1=yes",
    };
    for (const std::string& line : skipped) {
        Parsed parsed = ParseWith(line + "\r\n");
        ASSERT_EQ(parsed.result, OS_OK) << line;
        const SysinfoReply& r = parsed.reply;
        EXPECT_EQ(r.present, 0u) << line;
        EXPECT_EQ(r.presetPresent | r.ptzEnabledPresent, 0u) << line;
        EXPECT_STREQ(r.hostName, "") << line;
        EXPECT_STREQ(r.rtspAccessName, "") << line;
        EXPECT_STREQ(r.preset[3], "") << line;
        EXPECT_EQ(r.cameraNumber | r.capVersionMajor | r.ptzEnabled[1], 0) << line << ": nothing half-read";
        EXPECT_EQ(r.videoCodecs, 0u) << line;
    }

    // The first line of a key counts, also when a later one would read.
    Parsed twice =
        ParseWith("CameraNumber=2\r\nCameraNumber=3\r\nCameraNumber=x\r\nPreset1=a\r\nPreset1=b\r\n");
    EXPECT_EQ(twice.reply.cameraNumber, 2);
    EXPECT_STREQ(twice.reply.preset[1], "a");
}

// A device stand-in that answers the system-information path with a fixed reply and counts the fetches.
struct FakeDevice {
    std::string reply;
    int32_t result = 0;
    int calls = 0;
    std::string lastPath{};

    static int32_t Fetch(void* context, const char* path, char* buffer, uint32_t* size) {
        FakeDevice* device = static_cast<FakeDevice*>(context);
        ++device->calls;
        device->lastPath = path;
        if (device->result != 0)
            return device->result;
        if (device->reply.size() > *size)
            return OS_FAIL;
        std::memcpy(buffer, device->reply.data(), device->reply.size());
        *size = static_cast<uint32_t>(device->reply.size());
        return 0;
    }
    CapabilityFetcher fetcher() { return CapabilityFetcher{&FakeDevice::Fetch, this}; }
};

const uint32_t kAllOverrides = CAPABILITY_OVERRIDE_VIDEO_PATH | CAPABILITY_OVERRIDE_CAMERA_COUNT |
                               CAPABILITY_OVERRIDE_INPUT_COUNT | CAPABILITY_OVERRIDE_OUTPUT_COUNT |
                               CAPABILITY_OVERRIDE_VIDEO_CODEC | CAPABILITY_OVERRIDE_AUDIO_CODEC;

// A reply whose every overridable value differs from anything the model table holds.
const char kRichReply[] = "Model=QN2100-B\r\n"
                          "RTSPAccessName=live.sdp\r\n"
                          "CameraNumber=13\r\n"
                          "UartNumber=11\r\n"
                          "DINumber=12\r\n"
                          "DONumber=14\r\n"
                          "VideoCodec=20\r\n"
                          "AudioCodec=21\r\n";

class CapabilityLookup : public ::testing::Test {
  protected:
    // A lookup in a cache folder of its own, so one case's record is not found by the next.
    int32_t Lookup(const char* model, uint32_t flags, FakeDevice* device, CapabilityRecord* record,
                   const std::string& folder = std::string()) {
        CapabilityFetcher fetcher = device ? device->fetcher() : CapabilityFetcher{};
        const std::string& in = folder.empty() ? Fresh() : folder;
        return CapabilityLookup_Find(in.c_str(), model, flags, device ? &fetcher : nullptr, record);
    }
    const std::string& Fresh() {
        folders_.push_back(std::make_unique<ScopedTempDir>("cases", dir_.path()));
        return folders_.back()->path();
    }
    bool Cached(const std::string& folder) const { return std::filesystem::exists(folder + "/Data.xml"); }

    ScopedTempDir dir_{"setrova-lookup"};
    // The cache's named mutex keeps its lock file here, away from any running program.
    ScopedEnv runtimeDir_{"XDG_RUNTIME_DIR", dir_.path()};
    std::vector<std::unique_ptr<ScopedTempDir>> folders_;
};

TEST_F(CapabilityLookup, AFetchedModelIsCachedAndNotFetchedAgain) {
    FakeDevice device{kRichReply};
    const std::string folder = Fresh();
    CapabilityRecord first{};
    ASSERT_EQ(Lookup("QN2100-B", kAllOverrides, &device, &first, folder), OS_OK);
    EXPECT_EQ(device.calls, 1);
    EXPECT_EQ(device.lastPath, "/cgi-bin/sysinfo.cgi");
    EXPECT_STREQ(first.serverName, "QN2100") << "the model prefix is the record's name";
    EXPECT_TRUE(Cached(folder));

    // Read back from "Data.xml" without a device.
    CapabilityRecord again{};
    ASSERT_EQ(Lookup("QN2100-B", kAllOverrides, nullptr, &again, folder), OS_OK);
    EXPECT_EQ(again.camNum, 13);
    EXPECT_EQ(again.comNum, first.comNum);
    EXPECT_EQ(std::memcmp(&again, &first, sizeof first), 0);

    // Another device of the same model prefix is not asked.
    FakeDevice other{"Model=QN2100-C\r\nCameraNumber=1\r\n"};
    ASSERT_EQ(Lookup("QN2100-C", kAllOverrides, &other, &again, folder), OS_OK);
    EXPECT_EQ(other.calls, 0);
    EXPECT_EQ(again.camNum, 13);
}

TEST_F(CapabilityLookup, OverrideBitsChooseTheReplysValues) {
    FakeDevice device{kRichReply};
    CapabilityRecord table{};
    ASSERT_EQ(Lookup(kModel, 0, &device, &table), OS_OK);
    EXPECT_NE(table.camNum, 13) << "without override bits the record is the model table's";

    CapabilityRecord all{};
    ASSERT_EQ(Lookup(kModel, kAllOverrides, &device, &all), OS_OK);
    EXPECT_STREQ(all.videoUrl, "live.sdp");
    EXPECT_EQ(all.camNum, 13);
    EXPECT_EQ(all.diNum, 12);
    EXPECT_EQ(all.doNum, 14);
    EXPECT_EQ(all.videoCodec, 1 << 20);
    EXPECT_EQ(all.audioCodec, 1 << 21);
    EXPECT_EQ(all.comNum, table.comNum) << "no bit lets the serial-port count change";
    EXPECT_STREQ(all.ptzUrl, table.ptzUrl);
    EXPECT_EQ(all.mdWinNum, table.mdWinNum);

    // Each bit alone changes its field and nothing else.
    struct OneBit {
        uint32_t flag;
        bool (*changed)(const CapabilityRecord&, const CapabilityRecord&);
    };
    const OneBit bits[] = {
        {CAPABILITY_OVERRIDE_VIDEO_PATH,
         [](const CapabilityRecord& a, const CapabilityRecord& b) {
             return std::strcmp(a.videoUrl, b.videoUrl) != 0;
         }},
        {CAPABILITY_OVERRIDE_CAMERA_COUNT,
         [](const CapabilityRecord& a, const CapabilityRecord& b) { return a.camNum != b.camNum; }},
        {CAPABILITY_OVERRIDE_INPUT_COUNT,
         [](const CapabilityRecord& a, const CapabilityRecord& b) { return a.diNum != b.diNum; }},
        {CAPABILITY_OVERRIDE_OUTPUT_COUNT,
         [](const CapabilityRecord& a, const CapabilityRecord& b) { return a.doNum != b.doNum; }},
        {CAPABILITY_OVERRIDE_VIDEO_CODEC,
         [](const CapabilityRecord& a, const CapabilityRecord& b) { return a.videoCodec != b.videoCodec; }},
        {CAPABILITY_OVERRIDE_AUDIO_CODEC,
         [](const CapabilityRecord& a, const CapabilityRecord& b) { return a.audioCodec != b.audioCodec; }},
    };
    for (const OneBit& bit : bits) {
        CapabilityRecord one{};
        ASSERT_EQ(Lookup(kModel, bit.flag, &device, &one), OS_OK);
        EXPECT_TRUE(bit.changed(one, table)) << std::hex << bit.flag;
        for (const OneBit& other : bits) {
            if (other.flag != bit.flag) {
                EXPECT_FALSE(other.changed(one, table)) << std::hex << bit.flag << " changed " << other.flag;
            }
        }
    }
}

TEST_F(CapabilityLookup, WhatTheReplyLeftOutKeepsTheTablesValue) {
    FakeDevice bare{std::string("Model=") + kModel + "\r\n"};
    CapabilityRecord table{};
    ASSERT_EQ(Lookup(kModel, 0, &bare, &table), OS_OK);
    CapabilityRecord all{};
    ASSERT_EQ(Lookup(kModel, kAllOverrides, &bare, &all), OS_OK);
    EXPECT_EQ(std::memcmp(&all, &table, sizeof table), 0);

    // A video path longer than the record's field is not taken, rather than cut.
    FakeDevice longPath{std::string("Model=") + kModel +
                        "\r\nRTSPAccessName=" + std::string(CAPABILITY_PATH_MAX + 1, 'p') + "\r\n"};
    CapabilityRecord kept{};
    ASSERT_EQ(Lookup(kModel, CAPABILITY_OVERRIDE_VIDEO_PATH, &longPath, &kept), OS_OK);
    EXPECT_STREQ(kept.videoUrl, table.videoUrl);
}

TEST_F(CapabilityLookup, NoRecordWithoutAMatchingReply) {
    struct Case {
        const char* name;
        const char* model;
        FakeDevice device;
    };
    Case cases[] = {
        {"another model", "QN2110", FakeDevice{kRichReply}}, // QN2100-B differs in the sixth character
        {"no Model line", kModel, FakeDevice{"CameraNumber=4\r\n"}},
        {"a model the product does not know", kUnknownModel,
         FakeDevice{std::string("Model=") + kUnknownModel + "\r\n"}},
        {"the fetch failed", kModel, FakeDevice{kRichReply, OS_E_TIMEOUT}},
    };
    for (Case& c : cases) {
        const std::string folder = Fresh();
        CapabilityRecord record{};
        EXPECT_EQ(Lookup(c.model, kAllOverrides, &c.device, &record, folder), OS_FAIL) << c.name;
        EXPECT_EQ(c.device.calls, 1) << c.name;
        EXPECT_FALSE(Cached(folder)) << c.name << ": nothing is cached";
    }
    CapabilityRecord record{};
    EXPECT_EQ(Lookup(kModel, kAllOverrides, nullptr, &record), OS_FAIL) << "not cached and no device";
}

} // namespace
