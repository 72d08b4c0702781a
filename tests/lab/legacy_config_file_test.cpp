// The simulated legacy device's edits of its config.ini: the lines it reads and writes, sections found
// without regard to case, indexed items kept in index order, and a partial upload completed from the file
// it replaced.
#include <gtest/gtest.h>

#include <string>

#include "lab/devsim/legacy_config_file.h"

namespace {

using devsim::LegacyConfigFile;

constexpr char kFile[] = "[SYSTEM]\r\n"
                         "<host name>\r\n"
                         "[not a section]\r\n"
                         "<user password>\r\n"
                         "(0)root\r\n"
                         "(3)guest\r\n"
                         "[NETWORK]\r\n"
                         "<ip address>\r\n"
                         "10.61.20.1\r\n";

// Section and item names are matched without regard to case, so "network" and "IP Address" find
// [NETWORK] and <ip address>.
TEST(LegacyConfigFileTest, ReadsValuesAsTheDeviceKeepsThem) {
    const LegacyConfigFile file(kFile);
    // The line under an item is its value even when it looks like a heading.
    EXPECT_EQ(file.Get("SYSTEM", "host name"), "[not a section]");
    EXPECT_EQ(file.Get("network", "IP Address"), "10.61.20.1");
    EXPECT_EQ(file.GetIndexed("SYSTEM", "user password", 3), "guest");
    // Index 1 is absent between (0) and (3), so the lookup gives nullopt rather than the next
    // index.
    EXPECT_EQ(file.GetIndexed("SYSTEM", "user password", 1), std::nullopt);
    // An item is looked up only in its own section, so one that exists elsewhere still gives
    // nullopt.
    EXPECT_EQ(file.Get("NETWORK", "host name"), std::nullopt);
    EXPECT_EQ(file.Get("WIRELESS", "ssid"), std::nullopt);
}

// Each case is one edit on kFile plus the exact text expected back, so a case checks both the
// change and its position.
TEST(LegacyConfigFileTest, EditsReplaceInsertAndAppendInPlace) {
    const struct {
        const char* name;
        void (*edit)(LegacyConfigFile*);
        const char* expected;
    } kCases[] = {
        {"replace a value", [](LegacyConfigFile* f) { f->Set("system", "host name", "Gate cam"); },
         "[SYSTEM]\n<host name>\nGate cam\n<user password>\n(0)root\n(3)guest\n[NETWORK]\n<ip address>\n"
         "10.61.20.1\n"},
        {"index between two", [](LegacyConfigFile* f) { f->SetIndexed("SYSTEM", "user password", 2, "x"); },
         "[SYSTEM]\n<host name>\n[not a section]\n<user password>\n(0)root\n(2)x\n(3)guest\n[NETWORK]\n"
         "<ip address>\n10.61.20.1\n"},
        {"replace an index", [](LegacyConfigFile* f) { f->SetIndexed("SYSTEM", "user password", 0, "new"); },
         "[SYSTEM]\n<host name>\n[not a section]\n<user password>\n(0)new\n(3)guest\n[NETWORK]\n"
         "<ip address>\n10.61.20.1\n"},
        {"new item ends its section", [](LegacyConfigFile* f) { f->Set("SYSTEM", "date", "2026/02/03"); },
         "[SYSTEM]\n<host name>\n[not a section]\n<user password>\n(0)root\n(3)guest\n<date>\n2026/02/03\n"
         "[NETWORK]\n<ip address>\n10.61.20.1\n"},
        {"new section at the end", [](LegacyConfigFile* f) { f->Set("UPNP", "enabled", "YES"); },
         "[SYSTEM]\n<host name>\n[not a section]\n<user password>\n(0)root\n(3)guest\n[NETWORK]\n"
         "<ip address>\n10.61.20.1\n[UPNP]\n<enabled>\nYES\n"},
    };
    // Every expected text uses bare "\n" although kFile uses "\r\n", so Text() gives LF-only lines
    // after loading and editing.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh file per case keeps one case's edit from showing in the next.
        LegacyConfigFile file(kFile);
        c.edit(&file);
        // Case "replace a value" finds [SYSTEM] through "system" and adds no section; "index
        // between two" puts (2) between (0) and (3); a new item goes before the next heading; a
        // new section goes after the last line.
        EXPECT_EQ(file.Text(), c.expected);
    }
}

// The upload names only "reset system" and "install enabled"; the items it lacks come from the
// replaced file and follow its own items within each section.
TEST(LegacyConfigFileTest, PartialUploadKeepsTheItemsItDoesNotName) {
    LegacyConfigFile upload("[SYSTEM]\n<reset system>\nYES\n[NETWORK]\n<install enabled>\nYES\n");
    // True means at least one item was copied in.
    EXPECT_TRUE(upload.AddMissingFrom(LegacyConfigFile(kFile)));
    EXPECT_EQ(upload.Text(),
              "[SYSTEM]\n<reset system>\nYES\n<host name>\n[not a section]\n<user password>\n"
              "(0)root\n(3)guest\n[NETWORK]\n<install enabled>\nYES\n<ip address>\n10.61.20.1\n");
    LegacyConfigFile whole(kFile);
    // A file holding every item of the source gets nothing added and gives false.
    EXPECT_FALSE(whole.AddMissingFrom(LegacyConfigFile(kFile)));
}

} // namespace
