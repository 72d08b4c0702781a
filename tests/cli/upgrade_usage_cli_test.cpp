// setrova-cli upgrade's bound on the wait through a restart: a value that is no whole number of seconds in
// its range is a usage error, told before any search or file is touched.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_program.h"

namespace {

TEST(UpgradeUsageCliTest, BackWithinOutOfItsRangeIsAUsageError) {
    for (const char* value : {"9", "3601", "0", "-30", "30s", "", "thirty"}) {
        const ProgramRun run = RunProgram({SETROVA_CLI_PATH, "upgrade", "--firmware", "missing.pkg", "--mac",
                                           "0002D1000B01", "--back-within", value});
        EXPECT_EQ(run.status, 2) << value;
        EXPECT_NE(run.err.find("--back-within needs a whole number of seconds from 10 to 3600"), std::string::npos)
            << value << ": " << run.err;
    }
    const ProgramRun missing =
        RunProgram({SETROVA_CLI_PATH, "upgrade", "--firmware", "missing.pkg", "--mac", "0002D1000B01", "--back-within"});
    EXPECT_EQ(missing.status, 2) << missing.err;
}

} // namespace
