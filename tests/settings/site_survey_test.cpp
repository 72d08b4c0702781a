// The site survey's lines read at their fixed positions: dropped modes, the list's order, hidden and
// over-long names, lines cut short, and the words the list shows for each encryption code.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "settings/site_survey.h"

namespace {

// One survey line as the device lays it out: each text at its column, blanks between.
struct LineFields {
    const char* number;
    const char* mode;
    std::string ssid;
    const char* ssidLength;
    const char* bssid;
    const char* channel;
    const char* code;
    const char* signal;
};

std::string Line(const LineFields& f) {
    std::string line(68, ' ');
    const auto put = [&line](size_t at, const std::string& text) {
        if (line.size() < at + text.size())
            line.resize(at + text.size(), ' ');
        line.replace(at, text.size(), text);
    };
    // The name first: the fields after its slot are laid over a name too long for it.
    put(6, f.ssid);
    put(0, f.number);
    put(4, f.mode);
    put(39, f.ssidLength);
    put(42, f.bssid);
    put(60, f.channel);
    put(63, f.code);
    put(66, f.signal);
    return line;
}

LineFields Ap(const char* number, const char* mode, const std::string& ssid, const char* code) {
    return {number, mode, ssid, "00", "00:11:22:33:44:55", " 6", code, "80"};
}

// A line whose length field tells the name's length in two digits.
std::string LineOf(const char* number, const char* mode, const std::string& ssid, const char* code) {
    LineFields fields = Ap(number, mode, ssid, code);
    char length[8];
    std::snprintf(length, sizeof length, "%02zu", ssid.size());
    fields.ssidLength = length;
    return Line(fields);
}

TEST(SiteSurvey, DropsOtherModesAndListsTheLastLineFirst) {
    const std::string answer = LineOf(" 1", "0", "first", "33") + "\n" + LineOf(" 2", "2", "odd mode", "00") +
                               "\n\n" + LineOf(" 3", "1", "adhoc", "40") + "\n" +
                               LineOf(" 4", "0", "last", "11") + "\n";
    const std::vector<SurveyAccessPoint> list = SiteSurvey_Read(answer);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].ssid, "last");
    EXPECT_EQ(list[1].ssid, "adhoc");
    EXPECT_EQ(list[2].ssid, "first");
    EXPECT_TRUE(list[1].adhoc);
    EXPECT_FALSE(list[0].adhoc);
    EXPECT_EQ(list[2].number, " 1");
    EXPECT_EQ(list[2].bssid, "00:11:22:33:44:55");
    EXPECT_EQ(list[2].channel, " 6");
    EXPECT_EQ(list[2].encryptionCode, "33");
    EXPECT_EQ(list[2].signal, "80");
}

TEST(SiteSurvey, NamesByTheirLengthField) {
    LineFields notANumber = Ap(" 1", "0", "named", "00");
    notANumber.ssidLength = "xx";
    LineFields cutShort = Ap(" 1", "0", "short", "22");
    const std::string thirtyTwo(32, 'n');
    const struct {
        const char* name;
        std::string line;
        bool listed;
        std::string ssid;
    } kCases[] = {
        {"hidden", LineOf(" 1", "0", "", "33"), true, ""},
        {"32 bytes", LineOf(" 1", "0", thirtyTwo, "33"), true, thirtyTwo},
        // A length over 32 is refused, never cut to 32.
        {"33 bytes", LineOf(" 1", "0", std::string(33, 'n'), "33"), false, ""},
        {"99 bytes", LineOf(" 1", "0", std::string(99, 'n'), "33"), false, ""},
        {"no number", Line(notANumber), true, ""},
        {"no mode", std::string("  1 "), false, ""},
    };
    for (const auto& c : kCases) {
        const std::vector<SurveyAccessPoint> list = SiteSurvey_Read(c.line);
        ASSERT_EQ(list.size(), c.listed ? 1u : 0u) << c.name;
        if (c.listed)
            EXPECT_EQ(list[0].ssid, c.ssid) << c.name;
    }
    cutShort.ssidLength = "05";
    const std::string line = Line(cutShort).substr(0, 64); // ends inside the encryption code
    const std::vector<SurveyAccessPoint> list = SiteSurvey_Read(line);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].ssid, "short");
    EXPECT_EQ(list[0].encryptionCode, "2");
    EXPECT_EQ(list[0].signal, "");
}

TEST(SiteSurvey, WordsOfEachCode) {
    const struct {
        const char* code;
        const char* encryption;
        const char* algorithm;
    } kCases[] = {{"11", "WPA1", "TKIP"},
                  {"22", "WPA2", "AES"},
                  {"33", "WPA2 Auto", "TKIP/AES"},
                  {"40", "WEP", ""},
                  {"00", "-", ""},
                  {"9x", "", ""},
                  {"", "", ""}};
    for (const auto& c : kCases) {
        SurveyAccessPoint ap;
        ap.encryptionCode = c.code;
        EXPECT_STREQ(SiteSurvey_EncryptionWord(ap), c.encryption) << c.code;
        EXPECT_STREQ(SiteSurvey_AlgorithmWord(ap), c.algorithm) << c.code;
    }
    SurveyAccessPoint adhoc;
    adhoc.adhoc = true;
    EXPECT_STREQ(SiteSurvey_ModeWord(adhoc), "Ad-Hoc");
    EXPECT_STREQ(SiteSurvey_ModeWord(SurveyAccessPoint{}), "Infrastructure");
}

} // namespace
