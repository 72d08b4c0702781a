// The failure log: one line per failure in the state folder, whole lines from parallel writers.
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/runtime_paths.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"
#include "upgrade/upgrade_device.h"

namespace {

// A missing file gives an empty vector, which the size assertion below then reports.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// XDG_STATE_HOME points at a fresh folder, and the lines are read from
// <folder>/setrova/UpgradeFail.log. The test therefore relies on StateDirectory resolving to that
// subfolder.
TEST(UpgradeFailLog, ParallelWritersAppendWholeLinesToTheStateFolder) {
    ScopedTempDir state("upgrade-state");
    ScopedEnv xdg("XDG_STATE_HOME", state.path());
    const std::string folder = platform::StateDirectory();
    ASSERT_FALSE(folder.empty());
    constexpr int kThreads = 8;
    constexpr int kLines = 50;
    std::vector<std::thread> writers;
    // Each thread writes its own code, 0x800A0000 plus its index, so every line can be traced back
    // to its writer.
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&folder, t] {
            for (int i = 0; i < kLines; ++i)
                EXPECT_TRUE(upgrade::AppendUpgradeFailure(folder, static_cast<int32_t>(0x800a0000u + t)));
        });
    for (std::thread& writer : writers)
        writer.join();
    const std::vector<std::string> lines = Lines(state.path() + "/setrova/UpgradeFail.log");
    // Eight threads times 50 lines gives 400 lines. A torn or interleaved write would change this
    // count or fail the pattern check.
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    const std::regex line(R"(Time \[[^\]\n]+\] SCODE:\[800A000[0-7]\])");
    std::vector<int> perCode(kThreads);
    for (const std::string& l : lines) {
        ASSERT_TRUE(std::regex_match(l, line)) << l;
        // The last hex digit sits just before the closing bracket, so it is the writer's index.
        // For example, "SCODE:[800A0005]" counts toward thread 5, and the regex only admits 0 to
        // 7.
        ++perCode[l[l.size() - 2] - '0'];
    }
    EXPECT_EQ(perCode, std::vector<int>(kThreads, kLines));
}

} // namespace
