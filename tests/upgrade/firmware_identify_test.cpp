// Firmware identification and unpacking against files made by the lab's generator, which is written from
// the format's description independently of the parser.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "lab/labkit/firmware_fixtures.h"
#include "tests/support/scoped_temp_dir.h"
#include "upgrade/firmware_format.h"
#include "upgrade/firmware_unpack.h"
#include "upgrade/private_folder.h"

namespace {

using devsim::FirmwareFault;
using devsim::FirmwareKind;
using devsim::FirmwareRecipe;

// The expected outcome for one generated file. rawImage is 1 for raw images and 0 for packages.
// packageType is 0 to 3, and language is the full name read from the package's code. version and
// language are not read when result is non-zero.
struct IdentifyCase {
    const char* name;
    FirmwareRecipe recipe;
    int32_t result;
    const char* version;
    uint32_t rawImage;
    uint32_t packageType;
    const char* language;
};

// Every generated file is 4096 bytes; OtherTypesAreWrittenWhole compares the unpacked total
// against this size.
FirmwareRecipe Recipe(FirmwareKind kind, FirmwareFault fault = FirmwareFault::kNone, const char* language = "en") {
    FirmwareRecipe recipe;
    recipe.kind = kind;
    recipe.fault = fault;
    recipe.language = language;
    recipe.size = 4096;
    return recipe;
}

// A type-3 package built with one of the generator's type-3 magic values.
FirmwareRecipe Type3(uint32_t magic) {
    FirmwareRecipe recipe = Recipe(FirmwareKind::kPackage3);
    recipe.type3Magic = magic;
    return recipe;
}

// Language codes come back as names, with an unknown code giving "Unknown". Raw images have
// package type 0 and an empty language. A bad checksum gives the checksum error, while a truncated
// file of either kind gives the unknown-firmware error.
TEST(FirmwareIdentify, TableOfGeneratedFiles) {
    const IdentifyCase cases[] = {
        {"pkg0", Recipe(FirmwareKind::kPackage0), 0, "PN2100-SETR-0104a", 0, 0, "English"},
        {"pkg1", Recipe(FirmwareKind::kPackage1, FirmwareFault::kNone, "zu"), 0, "PN2100-SETR-0104a", 0, 1, "Zulu"},
        {"pkg2", Recipe(FirmwareKind::kPackage2, FirmwareFault::kNone, "af"), 0, "PN2100-SETR-0104a", 0, 2,
         "Afrikaans"},
        {"pkg3a", Type3(devsim::kPackageType3Magics[0]), 0, "PN2100-SETR-0104a", 0, 3, "English"},
        {"pkg3b", Type3(devsim::kPackageType3Magics[1]), 0, "PN2100-SETR-0104a", 0, 3, "English"},
        {"pkg3c short block", Type3(devsim::kPackageType3Magics[2]), 0, "PN2100-SETR-0104a", 0, 3, "English"},
        {"unknown language", Recipe(FirmwareKind::kPackage0, FirmwareFault::kNone, "xx"), 0, "PN2100-SETR-0104a", 0,
         0, "Unknown"},
        {"raw marker", Recipe(FirmwareKind::kRawMarker), 0, "PN2100-SETR-0104a", 1, 0, ""},
        {"raw checksum", Recipe(FirmwareKind::kRawChecksum), 0, "PN2100-SETR-0104a", 1, 0, ""},
        {"raw bad checksum", Recipe(FirmwareKind::kRawChecksum, FirmwareFault::kBadChecksum),
         UPGRADE_E_FIRMWARE_CHECKSUM, nullptr, 1, 0, ""},
        {"raw truncated", Recipe(FirmwareKind::kRawChecksum, FirmwareFault::kTruncated), UPGRADE_E_FIRMWARE_UNKNOWN,
         nullptr, 1, 0, ""},
        {"pkg0 truncated", Recipe(FirmwareKind::kPackage0, FirmwareFault::kTruncated), UPGRADE_E_FIRMWARE_UNKNOWN,
         nullptr, 0, 0, nullptr},
        {"pkg2 truncated", Recipe(FirmwareKind::kPackage2, FirmwareFault::kTruncated), UPGRADE_E_FIRMWARE_UNKNOWN,
         nullptr, 0, 2, nullptr},
    };
    ScopedTempDir dir("upgrade-test");
    for (const IdentifyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = lab::MakeFirmwareFile(dir.path(), "fw.bin", c.recipe);
        UpgradeFirmwareInfo info;
        EXPECT_EQ(UpgradeLib_GetFirmwareInfo(path.c_str(), &info), c.result);
        // On failure the contents of info are not checked.
        if (c.result != 0)
            continue;
        EXPECT_STREQ(info.version, c.version);
        EXPECT_EQ(info.rawImage, c.rawImage);
        EXPECT_EQ(info.packageType, c.packageType);
        EXPECT_STREQ(info.language, c.language);
    }
}

// A missing file gives the open error, which differs from the unknown-firmware result for a file
// that exists but is no firmware.
TEST(FirmwareIdentify, MissingFileAndNonsense) {
    ScopedTempDir dir("upgrade-test");
    UpgradeFirmwareInfo info;
    EXPECT_EQ(UpgradeLib_GetFirmwareInfo((dir.path() + "/none.pkg").c_str(), &info), UPGRADE_E_FIRMWARE_OPEN);
    std::ofstream(dir.path() + "/junk.bin") << "not a firmware file at all";
    EXPECT_EQ(UpgradeLib_GetFirmwareInfo((dir.path() + "/junk.bin").c_str(), &info), UPGRADE_E_FIRMWARE_UNKNOWN);
}

// Opens relative to the folder's descriptor. With O_NOFOLLOW a symbolic link at the final name
// fails to open and reads as "<missing>". Reading stops at end of file or on the first error.
std::string ReadAt(int root, const std::string& relative) {
    const int fd = openat(root, relative.c_str(), O_RDONLY | O_NOFOLLOW);
    if (fd < 0)
        return "<missing>";
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof(buffer))) > 0)
        text.append(buffer, static_cast<size_t>(n));
    close(fd);
    return text;
}

// The source file's temporary folder goes away on return, but the data has already been read into
// memory. The private folder is created here before PrepareFiles writes through its descriptor.
// The caller keeps the folder and decides when to remove it.
int32_t Unpack(const FirmwareRecipe& recipe, upgrade::PrivateFolder* folder) {
    ScopedTempDir dir("upgrade-test");
    const std::string path = lab::MakeFirmwareFile(dir.path(), "fw.pkg", recipe);
    std::vector<uint8_t> data;
    EXPECT_TRUE(upgrade::ReadFirmwareFile(path.c_str(), &data));
    UpgradeFirmwareInfo info;
    EXPECT_EQ(upgrade::IdentifyFirmware(data.data(), data.size(), &info), 0);
    EXPECT_TRUE(folder->Create());
    return upgrade::PrepareFiles(data.data(), data.size(), info, folder->Fd());
}

TEST(FirmwareUnpack, Type2FoldersAndFilesBelowThePrivateFolder) {
    FirmwareRecipe recipe = Recipe(FirmwareKind::kPackage2);
    // Each entry is a directory flag, a name and the contents. A directory entry carries its full
    // path, and a file lands in the directory entry just before it: index.html goes under web and
    // run.cgi under web/cgi.
    recipe.entries = {{true, "web", ""}, {false, "index.html", "<html/>"}, {true, "web/cgi", ""},
                    {false, "run.cgi", "#!"}};
    upgrade::PrivateFolder folder;
    ASSERT_EQ(Unpack(recipe, &folder), 0);
    struct stat st;
    ASSERT_EQ(stat(folder.Path().c_str(), &st), 0);
    // The private folder is readable, writable and searchable by its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The flash image is written next to the package's own entries.
    EXPECT_NE(ReadAt(folder.Fd(), "flash.bin"), "<missing>");
    EXPECT_EQ(ReadAt(folder.Fd(), "web/index.html"), "<html/>");
    EXPECT_EQ(ReadAt(folder.Fd(), "web/cgi/run.cgi"), "#!");
    const std::string path = folder.Path();
    folder.Remove();
    // Remove takes the folder and everything in it, so stat on the old path then fails.
    EXPECT_NE(stat(path.c_str(), &st), 0);
}

TEST(FirmwareUnpack, HostileNamesAreRefused) {
    // Each row is a single entry: an absolute name, a name climbing above the folder, or a name
    // holding a NUL, CR or LF byte. Every row must make the whole unpack return UPGRADE_E_UNPACK.
    const std::vector<devsim::PackageEntry> hostile[] = {
        {{true, "/etc", ""}},
        {{true, "../escape", ""}},
        {{true, "a/../../b", ""}},
        {{false, "../evil", "x"}},
        {{false, "/abs", "x"}},
        {{false, std::string("nul\0name", 8), "x"}},
        {{false, "cr\rname", "x"}},
        {{true, "lf\nname", ""}},
    };
    for (const auto& entries : hostile) {
        SCOPED_TRACE(entries[0].name);
        FirmwareRecipe recipe = Recipe(FirmwareKind::kPackage2);
        recipe.entries = entries;
        upgrade::PrivateFolder folder;
        EXPECT_EQ(Unpack(recipe, &folder), UPGRADE_E_UNPACK);
    }
}

// Types 1 and 3 are written whole as flash.pkg, while type 0 and raw images are written as
// flash.bin. In each case the folder's total size equals the 4096-byte file.
TEST(FirmwareUnpack, OtherTypesAreWrittenWhole) {
    const struct {
        FirmwareRecipe recipe;
        const char* name;
    } cases[] = {{Recipe(FirmwareKind::kPackage1), "flash.pkg"},
                 {Recipe(FirmwareKind::kPackage3), "flash.pkg"},
                 {Recipe(FirmwareKind::kPackage0), "flash.bin"},
                 {Recipe(FirmwareKind::kRawMarker), "flash.bin"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        upgrade::PrivateFolder folder;
        ASSERT_EQ(Unpack(c.recipe, &folder), 0);
        EXPECT_EQ(folder.TotalSize(), c.recipe.size);
        EXPECT_NE(ReadAt(folder.Fd(), c.name), "<missing>");
    }
}

} // namespace
