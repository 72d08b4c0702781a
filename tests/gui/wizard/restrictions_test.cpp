// The validators as the wizard's engine runs them: each reads its control (and a second one, or the
// dialog's choices) through the engine and applies its rule; a failing one shows its caption and message
// through the prompter, and the WEP length check its own message with the count it expects.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "tests/support/scripted_prompter.h"
#include "wizard/restrictions.h"

namespace {

// Stands in for the page's engine: the controls' texts by name, a missing control reads as empty.
class FakeControls : public IControlReader {
  public:
    // An absent name yields an empty wxString. This is how the controls a case leaves out read as
    // empty.
    wxString GetControlText(const std::string& name) override {
        const auto found = texts.find(name);
        return found == texts.end() ? wxString() : found->second;
    }
    // The test loop replaces the whole map before each Check, so no text from the accepted set
    // carries over into the refused one.
    std::map<std::string, wxString> texts;
};

// Converts from UTF-8, so multi-byte sequences become single characters whatever the current
// locale is.
wxString Utf8(const char* text) {
    return wxString::FromUTF8(text);
}

TEST(Restrictions, EachReadsItsControlsAndAppliesItsRule) {
    // These are the format choices the WEP key validator reads through its pointer. The lambdas
    // capture them by reference, so the pointers stay valid for the whole loop.
    const int hex = 0, ascii = 1;
    const struct Case {
        const char* name;
        // Builds a fresh validator for each case. The loop owns it through unique_ptr.
        std::function<CRestrictBase*()> make;
        // The controls' texts with which it passes and fails; a control left out reads as an empty text.
        std::map<std::string, wxString> accepted;
        // An empty map means every control reads empty. So the host name and the optional address
        // pass with no text, while the required address and the SSID fail with none.
        std::map<std::string, wxString> refused;
    } cases[] = {
        {"length in UTF-8 bytes",
         [] { return new CRestrictLength("m_text", "m", "c", nullptr, 0, 40, true); },
         {{"m_text", wxString(40, 'h')}},
         // 14 characters of three bytes each: 42 bytes.
         {{"m_text", Utf8("\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"
                          "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac")}}},
        {"host name", [] { return new CRestrictHostname("m_text", "m", "c", nullptr); }, {}, {{"m_text", "a=b"}}},
        {"password",
         [] { return new CRestrictQMTXPassword("m_text", "m", "c", nullptr); },
         {{"m_text", "Pass.1"}},
         {{"m_text", "pass word"}}},
        {"equal",
         [] { return new CRestrictEqual("m_pwd", "m", "c", nullptr, "m_confirm"); },
         {{"m_pwd", "Secret"}, {"m_confirm", "Secret"}},
         {{"m_pwd", "Secret"}, {"m_confirm", "secret"}}},
        {"non-equal",
         [] { return new CRestrictNonEqual("m_http", "m", "c", nullptr, "m_rtsp"); },
         {{"m_http", "80"}, {"m_rtsp", "554"}},
         {{"m_http", "554"}, {"m_rtsp", "554"}}},
        {"e-mail",
         [] { return new CRestrictEmailFormat("m_text", "m", "c", nullptr); },
         {{"m_text", "user@example.com"}},
         {{"m_text", "user"}}},
        {"address, optional",
         [] { return new CRestrictIPFormat("m_text", "m", "c", nullptr, true); },
         {},
         {{"m_text", "1.2.3"}}},
        {"address, required",
         [] { return new CRestrictIPFormat("m_text", "m", "c", nullptr, false); },
         {{"m_text", "10.0.0.1"}},
         {}},
        {"time",
         [] { return new CRestrictTimeFormat("m_text", "m", "c", nullptr); },
         {{"m_text", "23:59:59"}},
         {{"m_text", "24:00:00"}}},
        {"value with exception",
         [] { return new CRestrictValue("m_text", "m", "c", nullptr, 1025, 65535, 0, "80"); },
         {{"m_text", "80"}},
         {{"m_text", "1024"}}},
        {"value, exclusion",
         [] { return new CRestrictValue("m_text", "m", "c", nullptr, 0, 0, kValueExclusion, "8080"); },
         {{"m_text", "8081"}},
         {{"m_text", "8080"}}},
        {"WPA key",
         [] { return new CRestrictWPAKey("m_text", "m", "c", nullptr); },
         {{"m_text", "Abcd1234"}},
         {{"m_text", "Abc1234"}}},
        {"WEP key, ASCII",
         [&ascii] { return new CRestrictWEPKey("m_text", "m", "c", nullptr, &ascii); },
         {{"m_text", "Key1z"}},
         {{"m_text", "Key1!"}}},
        {"WEP key, HEX",
         [&hex] { return new CRestrictWEPKey("m_text", "m", "c", nullptr, &hex); },
         {{"m_text", "0a1b2c3d4e"}},
         {{"m_text", "Key1z"}}},
        {"SSID", [] { return new CRestrictSSID("m_text", "m", "c", nullptr); }, {{"m_text", "Net*1"}}, {}},
    };
    // Each validator is checked first with its accepted texts and then with its refused texts on
    // the same instance. This also shows that every Check reads the controls again instead of
    // reusing an earlier result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CRestrictBase> validator(c.make());
        FakeControls controls;
        // The validator reads controls only through the engine, so SetEngine must come before any
        // Check.
        validator->SetEngine(&controls);
        controls.texts = c.accepted;
        EXPECT_TRUE(validator->Check());
        controls.texts = c.refused;
        EXPECT_FALSE(validator->Check());
    }
}

TEST(Restrictions, AFailingValidatorShowsItsCaptionAndMessage) {
    FakeControls controls;
    // The '=' here fails the host name rule, as "a=b" does in the table above.
    controls.texts["m_textSystem_Hostname"] = Utf8("Kamera=1");
    CRestrictHostname validator("m_textSystem_Hostname",
                                "The content of hostname is incorrect, contains invalid characters:\"'<>&",
                                "Hostname Error", nullptr);
    validator.SetEngine(&controls);
    ASSERT_FALSE(validator.Check());

    CScriptedPrompter prompter;
    // ShowError passes the constructor's caption and message unchanged to the prompter as one
    // message with only an OK button, and returns 0.
    EXPECT_EQ(validator.ShowError(prompter), 0);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    const PromptMessage& shown = prompter.Messages()[0];
    EXPECT_EQ(shown.caption, "Hostname Error");
    EXPECT_EQ(shown.text, "The content of hostname is incorrect, contains invalid characters:\"'<>&");
    EXPECT_EQ(shown.buttons, PromptButtons::kOk);
}

TEST(Restrictions, WepLengthSaysHowManyCharactersTheDialogsChoicesAskFor) {
    int keyLength = 1; // 128 bits
    int keyFormat = 0; // HEX
    FakeControls controls;
    // Key length 1 with format 0 asks for 26 characters. Twenty-five falls one short, so Check
    // fails and the message names 26.
    controls.texts["m_textCtrlKey1"] = wxString(25, 'a');
    CRestrictWEPLengeth validator("m_textCtrlKey1", "Invalid WEP Key Format", nullptr, &keyLength, &keyFormat);
    validator.SetEngine(&controls);

    ASSERT_FALSE(validator.Check());
    CScriptedPrompter prompter;
    validator.ShowError(prompter);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].caption, "Invalid WEP Key Format");
    EXPECT_EQ(prompter.Messages()[0].text, "Please enter exactly 26 characters");

    // The choices are read at each check: 64 bits ASCII asks for 5.
    keyLength = 0;
    keyFormat = 1;
    // The same 25 characters now fail against the 5-character requirement. "Key12" below has
    // exactly 5 letters and digits and passes.
    EXPECT_FALSE(validator.Check());
    validator.ShowError(prompter);
    EXPECT_EQ(prompter.Messages().back().text, "Please enter exactly 5 characters");
    controls.texts["m_textCtrlKey1"] = "Key12";
    EXPECT_TRUE(validator.Check());
}

// The flag is read through its pointer each time IsSkipped is called, not at construction: 1 skips
// and 0 does not. A null pointer means the validator is never skipped.
TEST(Restrictions, TheSkipFlagIsReadWhenTheEngineAsks) {
    unsigned char dhcpChosen = 1;
    CRestrictIPFormat skipped("m_textCtrlIPAddr", "m", "c", &dhcpChosen, false);
    EXPECT_TRUE(skipped.IsSkipped());
    dhcpChosen = 0;
    EXPECT_FALSE(skipped.IsSkipped());
    EXPECT_FALSE(CRestrictIPFormat("m_textCtrlDNS2", "m", "c", nullptr, true).IsSkipped());
}

} // namespace
