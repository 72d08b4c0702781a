// How replies merge into the device table: one entry per MAC, the best address kept, the brand filter and
// the legacy model correction.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "brand/brand.h"
#include "discovery/device_table.h"

namespace {

// Tests CDeviceTable, which merges DeviceRecord replies into one entry per MAC and tells an
// IDeviceTableListener each added or updated index. Merge's MergeResult says whether a reply was
// added, updated, kept, filtered by brand tag or dropped because the table is full. Clear empties
// the table and restarts indexes. The legacy model correction and DeviceRecord's text helpers are
// checked on their own and through Merge.
const std::string kTag = brand::kBrandTag;

// MAC is 00-11-22-33-44-macLast and the default name carries the brand tag so the filter passes
// it; copying at most size - 1 bytes into the zeroed record keeps both texts terminated.
DeviceRecord Device(uint8_t macLast, const std::string& ip, const std::string& name = "CAM-" + kTag) {
    DeviceRecord record{};
    const uint8_t mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, macLast};
    std::memcpy(record.mac, mac, 6);
    std::strncpy(record.deviceName, name.c_str(), DEVICE_NAME_SIZE - 1);
    std::strncpy(record.ipText, ip.c_str(), DEVICE_IP_TEXT_SIZE - 1);
    record.httpPort = 80;
    return record;
}

// Records every event as ("added"|"updated", index).
class RecordingListener : public IDeviceTableListener {
  public:
    void OnDeviceAdded(size_t index) override { events.emplace_back("added", index); }
    void OnDeviceUpdated(size_t index) override { events.emplace_back("updated", index); }
    std::vector<std::pair<std::string, size_t>> events;
};

class DeviceTableTest : public ::testing::Test {
  protected:
    // The tag is added before any merge so tagged names pass the filter.
    DeviceTableTest() : table(&listener) { table.AddBrandTag(kTag); }
    std::string IpOf(size_t index) {
        DeviceRecord entry;
        return table.GetEntry(index, &entry) ? entry.ipText : "<none>";
    }
    RecordingListener listener;
    CDeviceTable table;
};

using Events = std::vector<std::pair<std::string, size_t>>;
using Merge = CDeviceTable::MergeResult;

// A link-local address gives way to a routable one and a routable one to any later routable one. A
// link-local reply for a device with a routable address is kKept and posts no event.
TEST_F(DeviceTableTest, RoutableAddressReplacesLinkLocalNeverTheReverse) {
    struct Step {
        DeviceRecord reply;
        Merge result;
        const char* ipAfter; // of entry 0
    };
    struct {
        const char* what;
        std::vector<Step> steps;
        Events events;
    } cases[] = {
        {"link-local then routable",
         {{Device(1, "169.254.3.4"), Merge::kAdded, "169.254.3.4"},
          {Device(1, "192.168.0.20"), Merge::kUpdated, "192.168.0.20"}},
         {{"added", 0}, {"updated", 0}}},
        {"routable then link-local",
         {{Device(1, "192.168.0.20"), Merge::kAdded, "192.168.0.20"},
          {Device(1, "169.254.3.4"), Merge::kKept, "192.168.0.20"}},
         {{"added", 0}}},
        {"routable then another routable",
         {{Device(1, "192.168.0.20"), Merge::kAdded, "192.168.0.20"},
          {Device(1, "10.0.0.7"), Merge::kUpdated, "10.0.0.7"}},
         {{"added", 0}, {"updated", 0}}},
        {"two devices",
         {{Device(1, "192.168.0.20"), Merge::kAdded, "192.168.0.20"},
          {Device(2, "169.254.3.4"), Merge::kAdded, "192.168.0.20"}},
         {{"added", 0}, {"added", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's table is reused, so each case starts empty with no recorded events.
        table.Clear();
        listener.events.clear();
        for (const Step& step : c.steps) {
            EXPECT_EQ(table.Merge(step.reply), step.result);
            EXPECT_EQ(IpOf(0), step.ipAfter);
        }
        EXPECT_EQ(listener.events, c.events);
    }
}

TEST_F(DeviceTableTest, ClearStartsTheIndexesAgain) {
    table.Merge(Device(1, "192.168.0.20"));
    table.Merge(Device(2, "192.168.0.21"));
    table.Clear();
    listener.events.clear();
    table.Merge(Device(2, "192.168.0.21"));
    // After Clear the first merge is index 0 again, even for a MAC that held index 1.
    EXPECT_EQ(listener.events, (Events{{"added", 0}}));
    EXPECT_EQ(table.Count(), 1u);
}

// A flood of forged replies, each with a MAC of its own, fills the table to its bound and no further;
// devices already listed still take their updates.
TEST_F(DeviceTableTest, StopsGrowingAtItsBound) {
    DeviceRecord flood = Device(0, "192.168.0.20");
    for (size_t i = 0; i < CDeviceTable::kMaxDevices; ++i) {
        // Four bytes of the counter fill the last four MAC bytes, giving each pass its own MAC.
        std::memcpy(flood.mac + 2, &i, 4);
        ASSERT_EQ(table.Merge(flood), Merge::kAdded) << i;
    }
    listener.events.clear();
    const uint32_t beyond = CDeviceTable::kMaxDevices;
    std::memcpy(flood.mac + 2, &beyond, 4);
    // The first MAC past the bound is refused with kFull; the count stays and no event is posted.
    EXPECT_EQ(table.Merge(flood), Merge::kFull);
    EXPECT_EQ(table.Count(), CDeviceTable::kMaxDevices);
    DeviceRecord listed = Device(0, "192.168.0.99");
    std::memset(listed.mac + 2, 0, 4); // the first one of the flood
    // A listed device still takes updates while the table is full.
    EXPECT_EQ(table.Merge(listed), Merge::kUpdated);
    EXPECT_EQ(IpOf(0), "192.168.0.99");
    EXPECT_EQ(listener.events, (Events{{"updated", 0}})) << "the dropped reply posts nothing";

    table.Clear();
    // Clear frees the room, so the refused MAC is now added.
    EXPECT_EQ(table.Merge(flood), Merge::kAdded);
}

// The tag may sit anywhere in the name; a name without it is kFiltered and posts nothing unless
// SetShowEveryDevice(true) admits it.
TEST_F(DeviceTableTest, BrandFilterUnlessEveryDeviceIsShown) {
    struct {
        const char* what;
        std::string name;
        bool showEvery;
        Merge result;
    } cases[] = {
        {"tag inside the name", "X" + kTag + "-9", false, Merge::kAdded},
        {"no tag", "OTHER-CAM", false, Merge::kFiltered},
        {"no tag, every device shown", "OTHER-CAM", true, Merge::kAdded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        table.Clear();
        listener.events.clear();
        // Set in every case, since the table keeps the setting between cases.
        table.SetShowEveryDevice(c.showEvery);
        EXPECT_EQ(table.Merge(Device(1, "192.168.0.20", c.name)), c.result);
        EXPECT_EQ(table.Count(), c.result == Merge::kAdded ? 1u : 0u);
        EXPECT_EQ(listener.events.size(), table.Count()) << "a filtered reply posts nothing";
    }
}

TEST(DeviceTableTags, TagsCountOnlyTheirFirstFourCharacters) {
    CDeviceTable table;
    // Only a tag's first four characters are compared, so a longer tag still matches a name
    // holding those four.
    table.AddBrandTag(kTag + "LONGER");
    EXPECT_EQ(table.Merge(Device(1, "192.168.0.20", "CAM-" + kTag)), CDeviceTable::MergeResult::kAdded);
}

// Only a match at the start of the name is rewritten. A rule with replacementIfNinthIsA uses it
// when the ninth character is A and replacement otherwise, even for the bare matched text; a rule
// without one always uses replacement. Five matched characters or a match further in leave the
// name unchanged.
TEST(LegacyModelName, FirstSixCharactersAreRewrittenInPlace) {
    const brand::LegacyModelRule& choosing = brand::kLegacyModelRules[0];
    const brand::LegacyModelRule& fixed = brand::kLegacyModelRules[1];
    ASSERT_NE(choosing.replacementIfNinthIsA, nullptr);
    ASSERT_EQ(fixed.replacementIfNinthIsA, nullptr);
    struct {
        std::string name;
        std::string expected;
    } cases[] = {
        {std::string(choosing.matched) + "-XA-" + kTag,
         std::string(choosing.replacementIfNinthIsA) + "-XA-" + kTag},
        {std::string(choosing.matched) + "-XB-" + kTag, std::string(choosing.replacement) + "-XB-" + kTag},
        {std::string(choosing.matched), std::string(choosing.replacement)},
        {std::string(fixed.matched) + "-XA-" + kTag, std::string(fixed.replacement) + "-XA-" + kTag},
        {std::string(fixed.matched) + "-XB-" + kTag, std::string(fixed.replacement) + "-XB-" + kTag},
        {"ZZ" + std::string(fixed.matched), "ZZ" + std::string(fixed.matched)},
        {std::string(fixed.matched, 5), std::string(fixed.matched, 5)},
    };
    for (const auto& c : cases) {
        char name[DEVICE_NAME_SIZE] = {};
        std::strncpy(name, c.name.c_str(), DEVICE_NAME_SIZE - 1);
        brand::CorrectLegacyModelName(name, sizeof name);
        EXPECT_EQ(std::string(name), c.expected) << c.name;
    }
    // The merge applies the correction before the table keeps the name.
    CDeviceTable table;
    table.AddBrandTag(kTag);
    table.Merge(Device(1, "192.168.0.20", cases[0].name));
    DeviceRecord entry;
    ASSERT_TRUE(table.GetEntry(0, &entry));
    EXPECT_EQ(std::string(entry.deviceName), cases[0].expected);
}

// The MAC shows as uppercase hex pairs joined by -. The model shown is modelName when not empty,
// else the name up to its first -, the whole name without one, or empty for a leading -.
TEST(DeviceRecordText, MacAndDisplayModel) {
    DeviceRecord record = Device(0xCC, "192.168.0.20", "QM1100-XA-" + kTag);
    char mac[DEVICE_MAC_TEXT_SIZE];
    DeviceRecord_FormatMac(record.mac, mac);
    EXPECT_STREQ(mac, "00-11-22-33-44-CC");

    struct {
        const char* name;
        const char* model;
        const char* shown;
    } cases[] = {
        {"QM1100-XA", "QM-Pro", "QM-Pro"},
        {"QM1100-XA-B", "", "QM1100"},
        {"NODASH", "", "NODASH"},
        {"-LEADING", "", ""},
    };
    for (const auto& c : cases) {
        // strncpy pads with zeros, clearing what the previous case left.
        std::strncpy(record.deviceName, c.name, DEVICE_NAME_SIZE - 1);
        std::strncpy(record.modelName, c.model, DEVICE_MODEL_SIZE - 1);
        char shown[DEVICE_NAME_SIZE];
        DeviceRecord_DisplayModel(&record, shown);
        EXPECT_STREQ(shown, c.shown) << c.name;
    }
}

} // namespace
