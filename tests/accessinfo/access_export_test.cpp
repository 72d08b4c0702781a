// The export of the access links: the HTML page keeps hostile device texts as data, the favourites are
// link entries only for the links that apply, the desktop folder is never "/", and a second write replaces
// the first.
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "accessinfo/access_export.h"
#include "accessinfo/html_text.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

// Reads the whole file in binary mode, so the comparisons below see exactly the bytes that were
// written, with no line-ending translation.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Facts for a device with HTTP and RTSP on, the Internet reachable and ports forwarded, whose RTSP
// access name carries a quote, markup and a script. Every test that starts here sees how a hostile
// device text reaches the page and the shortcuts.
AccessLinks SampleLinks() {
    AccessFacts facts;
    facts.deviceIp = "10.61.16.20";
    facts.httpPort = 8080;
    facts.externalHttpPort = 8080;
    facts.rtsp = true;
    facts.rtspPort = 554;
    facts.accessName = "live\"><script>alert('x')</script>";
    facts.internetReachable = true;
    facts.routerForwardsPorts = true;
    return AccessInfo_ComposeLinks(facts);
}

// Markup characters and both quote kinds become entities, control characters (CR and 0x01 here)
// are dropped, and multi-byte UTF-8 text passes through unchanged.
TEST(HtmlText, EscapesMarkupQuotesAndDropsControls) {
    EXPECT_EQ(HtmlText_Escape("<script>\"a\" & 'b'</script>\r\x01"),
              "&lt;script&gt;&quot;a&quot; &amp; &#39;b&#39;&lt;/script&gt;");
    EXPECT_EQ(HtmlText_Escape("Kamera \xC3\xBC"), "Kamera \xC3\xBC");
}

TEST(AccessExport, PageDeclaresUtf8AndHoldsNoDeviceMarkup) {
    const AccessLinks links = SampleLinks();
    const std::string page = AccessExport_Html(links, true, "00-11-22-33-44-55");
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(page.find("<title>Access your camera 00-11-22-33-44-55</title>"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"http://10.61.16.20:8080\">http://10.61.16.20:8080</a>"), std::string::npos);
    // Neither the script tag nor the quoted 'x' may appear anywhere in the page; the hostile name
    // survives only in percent-encoded form.
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("'x'"), std::string::npos);
    // In the RTSP link the quote, angle brackets, parentheses and apostrophes of the name become
    // %22, %3E, %3C, %28, %29 and %27, while "/" stays literal.
    EXPECT_NE(page.find("rtsp://10.61.16.20:554/live%22%3E%3Cscript%3Ealert%28%27x%27%29%3C/script%3E"),
              std::string::npos);
    EXPECT_NE(page.find("</html>"), std::string::npos);
}

TEST(AccessExport, UnavailableRowsWithoutInternetOrRtsp) {
    AccessLinks links = SampleLinks();
    links.rtspLinkAvailable = false;
    const std::string page = AccessExport_Html(links, false, "00-11-22-33-44-55");
    EXPECT_EQ(page.find("href=\"rtsp:"), std::string::npos);
    size_t unavailable = 0;
    // Counts the occurrences by restarting each search one byte after the last hit. Two means one
    // row for each link that does not apply: RTSP is off, and the flag is false.
    for (size_t at = page.find("Unavailable"); at != std::string::npos; at = page.find("Unavailable", at + 1))
        ++unavailable;
    EXPECT_EQ(unavailable, 2u);
    // The file name is fixed text around the MAC text, which is taken unchanged.
    EXPECT_EQ(AccessExport_HtmlFileName("00-11-22-33-44-55"), "NorvaleDevice_00-11-22-33-44-55.html");
}

TEST(AccessExport, ShortcutsOnlyForLinksThatApplyAndWithoutControlCharacters) {
    AccessLinks links = SampleLinks();
    std::vector<AccessShortcut> shortcuts = AccessExport_Shortcuts(links, true);
    // With everything available there is one entry each for home, Internet and mobile, in that
    // order, so index 2 is the mobile entry.
    ASSERT_EQ(shortcuts.size(), 3u);
    EXPECT_EQ(shortcuts[0].fileName, "Access Device From Home.desktop");
    EXPECT_EQ(shortcuts[0].content, "[Desktop Entry]\nVersion=1.0\nType=Link\nName=Access Device From Home\n"
                                    "URL=http://10.61.16.20:8080\n");
    EXPECT_EQ(shortcuts[2].fileName, "Access Device From Mobile.desktop");

    links.rtspLinkAvailable = false;
    shortcuts = AccessExport_Shortcuts(links, false);
    ASSERT_EQ(shortcuts.size(), 1u);
    EXPECT_EQ(shortcuts[0].fileName, "Access Device From Home.desktop");

    // A line break in an address would add a key of its own to the entry file. The whole result is
    // then empty, not merely short of that one entry.
    links.home.address = "http://10.61.16.20\nExec=evil";
    EXPECT_TRUE(AccessExport_Shortcuts(links, false).empty());
}

TEST(AccessExport, FavouritesUnderXdgDataHome) {
    ScopedEnv data("XDG_DATA_HOME", std::string("/data/user"));
    EXPECT_EQ(AccessExport_FavouritesFolder("00-11-22-33-44-55"),
              "/data/user/setrova/favourites/Norvale Device 00-11-22-33-44-55");
    ScopedEnv noData("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", std::string("/home/u"));
    EXPECT_EQ(AccessExport_FavouritesFolder("M"), "/home/u/.local/share/setrova/favourites/Norvale Device M");
    ScopedEnv noHome("HOME", std::nullopt);
    EXPECT_EQ(AccessExport_FavouritesFolder("M"), "");
}

TEST(AccessExport, DesktopFolderIsNeverTheRoot) {
    ScopedTempDir home("desktop-choice");
    const std::string desktop = home.path() + "/Desktop";
    const std::string xdgDesktop = home.path() + "/Schreibtisch";
    // Only the folder named by xdg-user-dir exists at first, so the fallbacks below give the home
    // folder until ~/Desktop is made.
    ASSERT_EQ(mkdir(xdgDesktop.c_str(), 0700), 0);

    EXPECT_EQ(AccessExport_ChooseDesktopFolder(xdgDesktop, home.path().c_str()), xdgDesktop);
    // xdg-user-dir missing or naming "/" or a missing folder: ~/Desktop when it exists, else home.
    EXPECT_EQ(AccessExport_ChooseDesktopFolder("", home.path().c_str()), home.path());
    EXPECT_EQ(AccessExport_ChooseDesktopFolder("/", home.path().c_str()), home.path());
    ASSERT_EQ(mkdir(desktop.c_str(), 0700), 0);
    // A folder that does not exist is passed over for ~/Desktop, which now exists.
    EXPECT_EQ(AccessExport_ChooseDesktopFolder(home.path() + "/gone", home.path().c_str()), desktop);
    // No home: nothing, never "/".
    EXPECT_EQ(AccessExport_ChooseDesktopFolder("", nullptr), "");
    // A home of "/" is refused like a missing or relative one, so nothing is ever chosen at the
    // root.
    EXPECT_EQ(AccessExport_ChooseDesktopFolder("/", "/"), "");
    EXPECT_EQ(AccessExport_ChooseDesktopFolder("", "relative"), "");

    // With xdg-user-dir absent from PATH and HOME unset the real lookup gives nothing either.
    ScopedEnv path("PATH", std::string("/nonexistent"));
    ScopedEnv noHome("HOME", std::nullopt);
    EXPECT_EQ(AccessExport_DesktopFolder(), "");
}

// WriteFile returns 0 on success. The shorter second write must leave only "second", with no tail
// of the first text. A missing parent folder is not created, and the call reports failure.
TEST(AccessExport, WritingTwiceReplacesAndFailuresAreReported) {
    ScopedTempDir folder("export-write");
    const std::string path = folder.path() + "/NorvaleDevice_00-11-22-33-44-55.html";
    ASSERT_EQ(AccessExport_WriteFile(path, "first, and longer"), 0);
    ASSERT_EQ(AccessExport_WriteFile(path, "second"), 0);
    EXPECT_EQ(ReadFile(path), "second");
    EXPECT_NE(AccessExport_WriteFile(folder.path() + "/missing/file.html", "x"), 0);

    const std::string favourites = folder.path() + "/a/b/c";
    // MakeFolder creates the nested folders and returns 0 again when they already exist. It fails
    // when a regular file stands in the path.
    EXPECT_EQ(AccessExport_MakeFolder(favourites), 0);
    EXPECT_EQ(AccessExport_MakeFolder(favourites), 0);
    EXPECT_NE(AccessExport_MakeFolder(path + "/sub"), 0);
}

} // namespace
