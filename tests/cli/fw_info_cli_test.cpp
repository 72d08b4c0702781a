// setrova-cli fw-info on files of the lab's generator: what a type-2 package unpacks to (an unsafe name marked,
// not hidden), the one file a raw image is sent as, and a file that is no firmware.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "lab/labkit/firmware_fixtures.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/text_parts.h"

namespace {

// Runs the built CLI's fw-info on one file, adding --json only when asked; the result carries the
// exit status, standard output and standard error.
ProgramRun FwInfo(const std::string& path, bool json) {
    std::vector<std::string> args = {SETROVA_CLI_PATH, "fw-info", path};
    if (json)
        args.push_back("--json");
    return RunProgram(args);
}

// A type-2 package holding a folder, a file inside it and an entry whose name climbs out with
// "../"; each entry is listed under the folder's name joined with "/", and the bad one stays in
// the listing.
TEST(FwInfoCliTest, PackageEntriesWithTheirSizes) {
    ScopedTempDir dir("fw-info");
    devsim::FirmwareRecipe recipe;
    recipe.kind = devsim::FirmwareKind::kPackage2;
    recipe.version = "PN2100-SETR-0211";
    recipe.model = "PN2100";
    recipe.imageVersion = "PN2100-SETR-0211";
    recipe.size = 8192;
    // Each entry is {folder, name, content}, and the listed size is the content's length:
    // "<html/>" gives 7, "x" gives 1 and the folder 0.
    recipe.entries = {{true, "web", ""}, {false, "index.html", "<html/>"}, {false, "../escape", "x"}};
    const std::string path = lab::MakeFirmwareFile(dir.path(), "web.pkg", recipe);

    const ProgramRun json = FwInfo(path, true);
    ASSERT_EQ(json.status, 0) << json.err;
    // In the JSON form the climbing entry is kept with "safe": false rather than dropped, and
    // "contents_complete" is true.
    ExpectContainsAll(json.out, {"\"kind\": \"package\", \"package_type\": 2", "\"version\": \"PN2100-SETR-0211\"",
                                 "\"model\": \"PN2100\"", "\"contents_complete\": true",
                                 "{\"name\": \"web\", \"folder\": true, \"size\": 0, \"safe\": true}",
                                 "{\"name\": \"web/index.html\", \"folder\": false, \"size\": 7, \"safe\": true}",
                                 "{\"name\": \"web/../escape\", \"folder\": false, \"size\": 1, \"safe\": false}"});
    const ProgramRun text = FwInfo(path, false);
    ASSERT_EQ(text.status, 0) << text.err;
    // The text form must also mention flash.bin and carry the warning that the upgrade refuses
    // this package.
    ExpectContainsAll(text.out, {"kind: package type 2", "model (tag 2): PN2100", "flash.bin",
                                 "(unsafe name: the upgrade refuses this package)"});
}

// A raw-checksum image is reported as a single file, flash.bin, with the image's full 5000 bytes.
TEST(FwInfoCliTest, RawImageAndNoFirmware) {
    ScopedTempDir dir("fw-info");
    devsim::FirmwareRecipe recipe;
    recipe.kind = devsim::FirmwareKind::kRawChecksum;
    recipe.version = "PN2100-SETR-0211";
    recipe.size = 5000;
    const ProgramRun raw = FwInfo(lab::MakeFirmwareFile(dir.path(), "image.bin", recipe), false);
    ASSERT_EQ(raw.status, 0) << raw.err;
    ExpectContainsAll(raw.out, {"kind: raw image", "version: PN2100-SETR-0211", "flash.bin", "5000 bytes"});

    const std::string junk = dir.path() + "/junk.pkg";
    // A file of plain text must give exit status 1, a message on standard error and nothing at all
    // on standard output.
    std::ofstream(junk) << "not a firmware";
    const ProgramRun refused = FwInfo(junk, false);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("not a firmware file"), std::string::npos) << refused.err;
    EXPECT_TRUE(refused.out.empty());
}

} // namespace
