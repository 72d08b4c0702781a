// Which devices the upgrade treats as legacy ones, by the configuration text their information came from,
// and the name their firmware file is sent under.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "upgrade/legacy_upgrade.h"

namespace {

// Device information with only the firmware version set; strncpy stops one byte short of the array
// and the zeroed struct supplies the terminator, so an overlong version is cut off.
UpgradeDeviceInfo InfoWithVersion(const char* version) {
    UpgradeDeviceInfo info{};
    std::strncpy(info.firmwareVersion, version, sizeof(info.firmwareVersion) - 1);
    return info;
}

// The smallest configuration text naming a model: a SYSTEM section with each "<item>" heading
// followed by its value line.
std::string ConfigWithModel(const std::string& model) {
    return "[SYSTEM]\n<model name>\n" + model + "\n<software version>\nX-LAB-0100\n";
}

// With an empty text no device is legacy; a text with no model name is expected to take the model
// from the version, "QN6130-LAB-0100" giving "QN6130".
TEST(LegacyDeviceTest, ModelLineAndFormFromTheConfigurationText) {
    const struct {
        const char* name;
        std::string configText;
        const char* version;
        bool legacy;
        bool setparam;
        const char* model;
    } cases[] = {
        {"getparam forms: never legacy", "", "QN7120-LAB-0100", false, false, ""},
        {"family 1", ConfigWithModel("QN7120"), "", true, true, "QN7120"},
        {"family 4", ConfigWithModel("QN2150"), "", true, false, "QN2150"},
        {"the listed family-3 model", ConfigWithModel("qt3150"), "", true, true, "qt3150"},
        {"an old name goes by its successor", ConfigWithModel("QN1100"), "", true, false, "QN3110"},
        {"no model name: the version's model", "[NETWORK]\n<install enabled>\nNO\n", "QN6130-LAB-0100", true, true,
         "QN6130"},
        {"a parameter-API model in a configuration text", ConfigWithModel("PN2100"), "", false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const upgrade::LegacyDevice device = upgrade::LegacyDevice_Of(c.configText, InfoWithVersion(c.version));
        EXPECT_EQ(device.present, c.legacy);
        EXPECT_EQ(device.setparam, c.setparam);
        EXPECT_EQ(device.model, c.model);
        // Only a legacy device keeps the configuration text it was found by.
        EXPECT_EQ(device.configText, c.legacy ? c.configText : "");
    }
}

// The expected name is "flash" plus the chosen extension in its own case, or lowercase "flashall"
// for a flashall image; no extension, one inside a directory, or one with a slash, space or too
// many letters gives "flash.bin".
TEST(LegacyWorkFileNameTest, ExtensionOfTheChosenFileAndTheFullImage) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"firmware/QN7120-LAB-0200.bin", "flash.bin"},
        {"QN7120-LAB-0200.PKG", "flash.PKG"},
        {"dir.d/flashall-QN3140.bin", "flashall.bin"},
        {"FlashAll.img", "flashall.img"},
        {"dir.d/image", "flash.bin"},
        {"image.b/n", "flash.bin"},
        {"image.a b", "flash.bin"},
        {"image.toolongext", "flash.bin"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(upgrade::LegacyWorkFileName(c.path), c.name) << c.path;
}

} // namespace
