// Choosing an access point of the survey: the hidden network's name, an ad-hoc network's channel, the
// encryption and algorithm a device with or without WPA2 can use with their test code, and the two key
// checks with their messages.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>

#include "base/os_result.h"
#include "settings/access_point_choice.h"
#include "tests/support/scripted_prompter.h"

namespace {

// Answers from lists; an empty list cancels.
class ScriptedAnswers : public IAccessPointAnswers {
  public:
    // Each queue holds the answers its own question returns, front first; once a queue is empty,
    // the next ask of that question reports a cancel.
    std::deque<std::string> ssids, wepKeys, wpaKeys;
    std::deque<uint32_t> channels;
    // Counts every question asked, whether answered or cancelled, so a test can prove that a path
    // asked nothing or asked an exact number of times.
    int asked = 0;

    // All four questions go through the one helper, so each takes from its own queue while adding
    // to the same shared counter.
    bool AskHiddenSsid(std::string* ssid) override { return Next(&ssids, ssid); }
    bool AskAdhocChannel(uint32_t* channel) override { return Next(&channels, channel); }
    bool AskWepKey(std::string* key) override { return Next(&wepKeys, key); }
    bool AskWpaKey(std::string* key) override { return Next(&wpaKeys, key); }

  private:
    // Counts the call before looking at the queue, so a cancel is counted too; on an empty queue
    // it leaves *out untouched and returns false, otherwise it copies the front answer out and
    // removes it.
    template <typename T> bool Next(std::deque<T>* list, T* out) {
        ++asked;
        if (list->empty())
            return false;
        *out = list->front();
        list->pop_front();
        return true;
    }
};

// Builds a survey entry from only the name, the two-character encryption code and the ad-hoc flag;
// every other member keeps its default.
SurveyAccessPoint Ap(const std::string& ssid, const char* code, bool adhoc = false) {
    SurveyAccessPoint ap;
    ap.ssid = ssid;
    ap.encryptionCode = code;
    ap.adhoc = adhoc;
    return ap;
}

// The scripted prompter records each prompt as one line with a bar between its two parts; both the
// empty name and the 33-character name are expected to show this one.
const char kLengthMessage[] = "Incorrect SSID|The length of SSID should be 1~32 characters";

// With an empty listed name the choice asks for the hidden name until one passes: "" and 33
// characters each show the length message, "no!good" is asked again without one, and "Lab Net" is
// taken into both the choice and its config; code 11 then takes the queued WPA key.
TEST(AccessPointChoice, HiddenNetworkAsksForAFittingName) {
    ScriptedAnswers answers;
    answers.ssids = {"", std::string(33, 'n'), "no!good", "Lab Net"};
    answers.wpaKeys = {"passphrase1"};
    CScriptedPrompter prompter;
    AccessPointChoice choice;
    ASSERT_EQ(AccessPoint_Choose(Ap("", "11"), true, answers, prompter, &choice), OS_OK);
    EXPECT_EQ(choice.ssid, "Lab Net");
    EXPECT_EQ(choice.config.ssid, "Lab Net");
    EXPECT_TRUE(choice.ssidAcceptable);
    // The empty and the 33-character names are told; the one the SSID rule refuses is asked again silently.
    EXPECT_EQ(prompter.Lines(), (std::vector<std::string>{kLengthMessage, kLengthMessage}));

    ScriptedAnswers cancelling;
    // No answers are queued, so the first hidden-name question cancels and the choice returns
    // SETUP_E_CANCELLED; the prompter is reused here, so its lines are not checked again.
    EXPECT_EQ(AccessPoint_Choose(Ap("", "00"), true, cancelling, prompter, &choice), SETUP_E_CANCELLED);
}

TEST(AccessPointChoice, ListedNameOutsideTheRuleIsChosenButNotAcceptable) {
    ScriptedAnswers answers;
    CScriptedPrompter prompter;
    AccessPointChoice choice;
    // A listed name is not asked for again even when the SSID rule refuses it: the choice returns
    // OS_FAIL and marks it not acceptable.
    EXPECT_EQ(AccessPoint_Choose(Ap("caf\xc3\xa9 net", "11"), true, answers, prompter, &choice), OS_FAIL);
    EXPECT_FALSE(choice.ssidAcceptable);
    // The refusal comes before any key question and without a message, although code 11 would
    // otherwise ask for a WPA key.
    EXPECT_EQ(answers.asked, 0);
    EXPECT_TRUE(prompter.Lines().empty());
}

TEST(AccessPointChoice, EncryptionAlgorithmAndTestCode) {
    const struct {
        const char* name;
        const char* code;
        bool wpa2Capable;
        int32_t result;
        uint32_t encryption, algorithm;
        const char* testCode;
    } kCases[] = {
        {"WPA2 Auto, TKIP/AES on WPA2", "33", true, OS_OK, 3, 2, "22"},
        {"WPA2, AES on WPA2", "22", true, OS_OK, 3, 2, "22"},
        {"WPA1, TKIP", "11", true, OS_OK, 2, 1, "11"},
        {"WPA1, AES", "12", false, OS_OK, 2, 2, "12"},
        {"WPA2 Auto without WPA2: WPA-PSK", "33", false, OS_OK, 2, 1, "11"},
        {"WPA2 Auto, AES without WPA2", "32", false, OS_OK, 2, 2, "12"},
        {"WPA2 without WPA2: refused", "22", false, SETUP_E_CANCELLED, 0, 0, "22"},
        {"WEP", "40", false, OS_OK, 1, 0, "40"},
        {"none", "00", true, OS_OK, 0, 0, "00"},
    };
    // Every case gets fresh answers with one WPA and one WEP key queued, so no key question
    // cancels and only the code and the WPA2 flag decide the result.
    for (const auto& c : kCases) {
        ScriptedAnswers answers;
        answers.wpaKeys = {"passphrase1"};
        answers.wepKeys = {"abcde"};
        CScriptedPrompter prompter;
        AccessPointChoice choice;
        EXPECT_EQ(AccessPoint_Choose(Ap("lab", c.code), c.wpa2Capable, answers, prompter, &choice), c.result)
            << c.name;
        EXPECT_EQ(choice.config.encryption, c.encryption) << c.name;
        EXPECT_EQ(choice.config.algorithm, c.algorithm) << c.name;
        EXPECT_EQ(choice.config.testEncryptionCode, c.testCode) << c.name;
        // The config's WPA2 flag is expected true only when the choice succeeds on a WPA2-capable
        // device.
        EXPECT_EQ(choice.config.wpa2Capable, c.result == OS_OK && c.wpa2Capable) << c.name;
        // The one refused case, code 22 on a device without WPA2, must show the WPA2 message and
        // stop before any key question, leaving encryption and algorithm at 0.
        if (c.result == SETUP_E_CANCELLED) {
            EXPECT_EQ(
                prompter.Lines(),
                std::vector<std::string>{"Incorrect AP|Invalid AP, camera does not support WPA2 encryption"})
                << c.name;
            EXPECT_EQ(answers.asked, 0) << c.name;
        }
    }
}

// Channels 12 and 0 fall outside 1 to 11 and are asked again, so three questions pass before 6 is
// taken; an ad-hoc entry gives mode 2.
TEST(AccessPointChoice, AdhocAsksForAChannelOfOneToEleven) {
    ScriptedAnswers answers;
    answers.channels = {12, 0, 6};
    CScriptedPrompter prompter;
    AccessPointChoice choice;
    ASSERT_EQ(AccessPoint_Choose(Ap("peer", "00", true), true, answers, prompter, &choice), OS_OK);
    EXPECT_EQ(choice.config.mode, 2u);
    EXPECT_EQ(choice.config.channel, 6u);
    EXPECT_EQ(answers.asked, 3);

    // An ad-hoc entry with no channel queued cancels.
    ScriptedAnswers cancelling;
    EXPECT_EQ(AccessPoint_Choose(Ap("peer", "00", true), true, cancelling, prompter, &choice),
              SETUP_E_CANCELLED);
    // An infrastructure entry with code 00 asks nothing, so the same empty answers still succeed;
    // channel 0 after the earlier 6 shows that each call rewrites the config it fills.
    ASSERT_EQ(AccessPoint_Choose(Ap("infra", "00"), true, cancelling, prompter, &choice), OS_OK);
    EXPECT_EQ(choice.config.mode, 1u);
    EXPECT_EQ(choice.config.channel, 0u);
}

TEST(AccessPointChoice, WepKeyCheck) {
    const struct {
        const char* key;
        int32_t result;
        const char* message;
        uint32_t keyFormat;
        int16_t keyLength;
    } kCases[] = {
        {"abcde", OS_OK, nullptr, 2, 64},
        {"0123456789", OS_OK, nullptr, 1, 64},
        {"abcdefghijklm", OS_OK, nullptr, 2, 128},
        {"00112233445566778899aabbcc", OS_OK, nullptr, 1, 128},
        {"abcdefghijkl", OS_FAIL, "Invalid WEP key length|Your WEP key should be 5, 10, 13 or 26 characters.",
         0, 0},
        {"ab/de", OS_FAIL,
         "Invalid WEP key Format|Invalid WEP key format! It should contain only a~z, A~Z, and 0~9 "
         "characters.",
         0, 0},
    };
    // Each case starts from a default config; a key of 5 or 13 characters is expected as format 2
    // and one of 10 or 26 as format 1, with 5 and 10 giving length 64 and 13 and 26 giving 128,
    // e.g. "abcde" gives 2 and 64.
    for (const auto& c : kCases) {
        CScriptedPrompter prompter;
        TWirelessConfig config;
        // The length is judged before the characters: the 12-character key gets the length
        // message, while the 5-character "ab/de" gets the format message.
        EXPECT_EQ(AccessPoint_CheckWepKey(c.key, prompter, &config), c.result) << c.key;
        EXPECT_EQ(prompter.Lines(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.key;
        EXPECT_EQ(config.keyFormat, c.keyFormat) << c.key;
        EXPECT_EQ(config.keyLength, c.keyLength) << c.key;
        // Only a passing key is stored as the first key and makes defaultKey 1; a failing one
        // leaves both at their defaults.
        EXPECT_EQ(config.keys[0], c.result == OS_OK ? c.key : "") << c.key;
        EXPECT_EQ(config.defaultKey, c.result == OS_OK ? 1 : 0) << c.key;
    }
    // The WEP dialog comes back until a key passes; the authentication is left to the connection test.
    ScriptedAnswers answers;
    // The 12-character key fails with one message and the dialog is asked again, so "abcde" is
    // taken and exactly one prompter line is left.
    answers.wepKeys = {"abcdefghijkl", "abcde"};
    CScriptedPrompter prompter;
    AccessPointChoice choice;
    ASSERT_EQ(AccessPoint_Choose(Ap("wep", "40"), false, answers, prompter, &choice), OS_OK);
    EXPECT_EQ(choice.config.keys[0], "abcde");
    // Authentication is expected to stay 0, since the key check does not choose it.
    EXPECT_EQ(choice.config.authentication, 0u);
    EXPECT_EQ(prompter.Lines().size(), 1u);
}

// Keys of 8 to 63 characters pass, and 64 pass only as hex digits ('f' but not 'g'); 7 and 65
// characters fail, and so does an 11-character key containing a space.
TEST(AccessPointChoice, WpaKeyCheck) {
    const struct {
        std::string key;
        bool taken;
    } kCases[] = {
        {"short12", false},
        {"eightch8", true},
        {std::string(63, 'a'), true},
        {std::string(64, 'f'), true},
        {std::string(64, 'g'), false},
        {"pass phrase", false},
        {std::string(65, 'a'), false},
    };
    for (const auto& c : kCases) {
        TWirelessConfig config;
        // This check takes no prompter, so it cannot show a message; the pre-shared key is
        // expected to be filled only when the key is taken.
        EXPECT_EQ(AccessPoint_CheckWpaKey(c.key, &config), c.taken ? OS_OK : OS_FAIL) << c.key;
        EXPECT_EQ(config.preSharedKey, c.taken ? c.key : "") << c.key;
    }
    // A refused key brings the dialog back without a message.
    ScriptedAnswers answers;
    // The 7-character key is refused silently and the dialog is asked again, two questions in all,
    // with no prompter line.
    answers.wpaKeys = {"short12", "longer123"};
    CScriptedPrompter prompter;
    AccessPointChoice choice;
    ASSERT_EQ(AccessPoint_Choose(Ap("wpa", "11"), true, answers, prompter, &choice), OS_OK);
    EXPECT_EQ(choice.config.preSharedKey, "longer123");
    EXPECT_EQ(answers.asked, 2);
    EXPECT_TRUE(prompter.Lines().empty());
}

} // namespace
