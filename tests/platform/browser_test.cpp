// Platform_OpenUrl against stand-in browsers: small scripts in a private PATH that write down the arguments
// they were started with, so a test sees exactly what a browser would receive.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/os_result.h"
#include "platform/browser.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/wait_until.h"

namespace {

namespace fs = std::filesystem;

// How long a stand-in browser may take to start, or to end.
constexpr std::chrono::seconds kStandInBound{10};

class OpenUrl : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directory(dir_ / "bin"); }
    void TearDown() override { Release(); }

    // A stand-in browser called `name` in the private PATH folder. It writes its pid, then its arguments
    // (NUL-separated, complete once the file exists), then, after a Hold(), waits for Release() (at most
    // 10 seconds), and marks that it has ended.
    void AddFakeProgram(const std::string& name) {
        const fs::path script = dir_ / "bin" / name;
        const std::string base = (dir_ / name).string();
        std::ofstream out(script);
        out << "#!/bin/sh\n"
            << "PATH=/usr/bin:/bin\n"
            << "echo $$ > '" << base << ".pid'\n"
            << "printf '%s\\0' \"$@\" > '" << base << ".args.part'\n"
            << "mv '" << base << ".args.part' '" << base << ".args'\n"
            << "n=0\n"
            << "while [ -e '" << (dir_ / "hold").string() << "' ] && [ $n -lt 200 ]; do\n"
            << "  sleep 0.05; n=$((n+1))\n"
            << "done\n"
            << ": > '" << base << ".done'\n";
        out.close();
        fs::permissions(script, fs::perms::owner_all);
    }

    // The arguments of `name`'s latest run; nothing when it did not run within 10 seconds. Unless Hold() is
    // in force, also waits until that run has ended and clears its files for the next one.
    std::optional<std::vector<std::string>> ArgumentsOf(const std::string& name) const {
        const fs::path file = dir_ / (name + ".args");
        if (!WaitUntil([&] { return fs::exists(file); }, kStandInBound))
            return std::nullopt;
        std::ifstream in(file, std::ios::binary);
        const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> arguments;
        for (size_t start = 0; start < all.size();) {
            const size_t end = all.find('\0', start);
            arguments.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        const fs::path done = dir_ / (name + ".done");
        if (!fs::exists(dir_ / "hold") && WaitUntil([&] { return fs::exists(done); }, kStandInBound)) {
            fs::remove(file);
            fs::remove(done);
        }
        return arguments;
    }

    void Hold() const { std::ofstream(dir_ / "hold").close(); }
    void Release() const { fs::remove(dir_ / "hold"); }

    std::string BinDir() const { return (dir_ / "bin").string(); }

    ScopedTempDir tempDir_{"setrova-browser"};
    const fs::path dir_ = tempDir_.path();
};

// Addresses whose quotes, blanks and shell characters would split or run something if a shell read them.
const char* const kAwkwardAddresses[] = {
    "http://192.168.0.90:80",
    "HTTPS://www.setrova.example/",
    "http://host/a b\"c'd;e&f|g$(touch x)`id`<h>*",
    "https://host/?q=%20;rm -rf /",
};

TEST_F(OpenUrl, XdgOpenReceivesTheAddressAsOneArgument) {
    AddFakeProgram("xdg-open");
    ScopedEnv path("PATH", BinDir());
    ScopedEnv browser("BROWSER", std::nullopt);
    for (const char* url : kAwkwardAddresses) {
        SCOPED_TRACE(url);
        ASSERT_EQ(0, Platform_OpenUrl(url));
        EXPECT_EQ(std::vector<std::string>{url}, ArgumentsOf("xdg-open"));
    }
}

TEST_F(OpenUrl, WithoutXdgOpenTheFirstBrowserCommandIsStarted) {
    AddFakeProgram("fakebrowser");
    ScopedEnv path("PATH", BinDir());
    const std::string url = "http://10.0.0.2:8080/a b;c";
    const std::string absolute = (dir_ / "bin" / "fakebrowser").string();
    struct Case {
        std::string browser;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"fakebrowser", {url}},
        {"fakebrowser --new-window", {"--new-window", url}},
        {"fakebrowser\t--open=%s --private", {"--open=" + url, "--private"}},
        {" : fakebrowser  %s -zoom 100%%:otherbrowser", {url, "-zoom", "100%"}},
        {absolute + ":missing-browser", {url}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.browser);
        ScopedEnv browser("BROWSER", c.browser);
        ASSERT_EQ(0, Platform_OpenUrl(url.c_str()));
        EXPECT_EQ(c.arguments, ArgumentsOf("fakebrowser"));
    }
}

TEST_F(OpenUrl, AnythingButAWebAddressIsRefusedAndNothingStarts) {
    AddFakeProgram("xdg-open");
    ScopedEnv path("PATH", BinDir());
    const char* const refused[] = {
        "",
        "http://",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://192.168.0.90/",
        "--help",
        " http://192.168.0.90/",
        "http://192.168.0.90/\n--version",
        "http://192.168.0.90/\ta",
        "http://192.168.0.90/\x7f",
        "http://192.168.0.90/\x1b[2J",
    };
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        EXPECT_EQ(PLATFORM_E_URL_REFUSED, Platform_OpenUrl(url));
    }
    EXPECT_EQ(OS_E_BAD_ARGUMENT, Platform_OpenUrl(nullptr));
    EXPECT_FALSE(fs::exists(dir_ / "xdg-open.pid"));
}

TEST_F(OpenUrl, NoBrowserToStartIsReported) {
    ScopedEnv path("PATH", BinDir());
    const std::optional<std::string> browsers[] = {std::nullopt, std::string(""), std::string(" : \t"),
                                                   std::string("/nonexistent/browser:fakebrowser")};
    for (const std::optional<std::string>& value : browsers) {
        SCOPED_TRACE(value.value_or("(unset)"));
        ScopedEnv browser("BROWSER", value);
        EXPECT_EQ(PLATFORM_E_NO_BROWSER, Platform_OpenUrl("http://192.168.0.90/"));
    }
}

TEST_F(OpenUrl, ReturnsWithoutWaitingAndTheBrowserIsReaped) {
    AddFakeProgram("xdg-open");
    ScopedEnv path("PATH", BinDir());
    Hold();
    ASSERT_EQ(0, Platform_OpenUrl("http://192.168.0.90/"));
    ASSERT_TRUE(ArgumentsOf("xdg-open"));
    EXPECT_FALSE(fs::exists(dir_ / "xdg-open.done")) << "the call returned while the browser still ran";

    std::ifstream pidFile(dir_ / "xdg-open.pid");
    int pid = 0;
    pidFile >> pid;
    ASSERT_GT(pid, 0);
    Release();
    // A zombie keeps its /proc entry until its parent waits for it.
    const fs::path proc = "/proc/" + std::to_string(pid);
    EXPECT_TRUE(WaitUntil([&] { return !fs::exists(proc); }, kStandInBound))
        << "the ended browser was not reaped";
    EXPECT_TRUE(fs::exists(dir_ / "xdg-open.done"));
}

} // namespace
