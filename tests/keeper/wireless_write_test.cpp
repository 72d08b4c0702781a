// The wireless record's writes keep the device's own spellings, and a record the device has no word for
// queues nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/os_result.h"
#include "keeper/wireless_write.h"

namespace {

// A 128-bit WEP record that selects key 2, with only the second slot filled: keys[1] is written as
// wireless_key2, so the array index is one below the parameter number.
TWirelessConfig Wep() {
    TWirelessConfig config;
    config.ssid = "lab net";
    config.mode = 1;
    config.encryption = 1;
    config.keyLength = 128;
    config.defaultKey = 2;
    config.keyFormat = 1;
    config.authentication = 3;
    config.keys[1] = "00112233445566778899aabbcc";
    return config;
}

// Collects the plan by name. A repeated name would keep only its last value, which is why the
// order is checked on the plain vector in the test below.
std::map<std::string, std::string> Planned(const TWirelessConfig& config, bool parameterModel) {
    std::vector<ParamWrite> writes;
    EXPECT_EQ(WirelessWrite_Plan(config, parameterModel, &writes), OS_OK);
    std::map<std::string, std::string> values;
    for (const ParamWrite& write : writes)
        values[write.name] = write.value;
    return values;
}

TEST(WirelessWrite, WepKeepsTheDevicesSpellings) {
    const struct {
        bool suffix, word;
        LetterCase keyFormatCase, authenticationCase;
        const char *keyLength, *encrypt, *keyFormat, *authMode;
    } kCases[] = {
        {true, true, LetterCase::kUpper, LetterCase::kCapitalised, "128bit", "YES", "HEX", "Auto"},
        {false, false, LetterCase::kLower, LetterCase::kUpper, "128", "1", "hex", "AUTO"},
        {false, true, LetterCase::kCapitalised, LetterCase::kLower, "128", "YES", "Hex", "auto"},
    };
    // Each row is one device's spellings. The suffix turns 128 into "128bit", the word form writes
    // encryption as "YES" instead of "1", and the two cases shape key format 1 ("hex") and
    // authentication 3 ("auto").
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.keyFormat);
        TWirelessConfig config = Wep();
        config.keyLengthSuffix = c.suffix;
        config.encryptionIsWord = c.word;
        config.keyFormatCase = c.keyFormatCase;
        config.authenticationCase = c.authenticationCase;
        auto values = Planned(config, true);
        EXPECT_EQ(values["wireless_keylength"], c.keyLength);
        EXPECT_EQ(values["wireless_encrypt"], c.encrypt);
        EXPECT_EQ(values["wireless_keyformat"], c.keyFormat);
        EXPECT_EQ(values["wireless_authmode"], c.authMode);
        EXPECT_EQ(values["wireless_keyselect"], "2");
        EXPECT_EQ(values["wireless_key2"], config.keys[1]);
        // Unused key slots are still written, empty, so old keys on the device are overwritten.
        EXPECT_EQ(values["wireless_key4"], "");
    }
}

TEST(WirelessWrite, WritesInOrderWithTheModeOfTheDeviceFamily) {
    TWirelessConfig config = Wep();
    config.mode = 2;
    config.channel = 11;
    config.keyFormat = 2;
    config.authentication = 2;
    std::vector<ParamWrite> writes;
    // This run uses parameterModel false, and its twelve writes must come in exactly the listed
    // order. The indices read below rely on that order: 1 is wlmode, 2 channel, 10 keyformat, 11
    // authmode.
    ASSERT_EQ(WirelessWrite_Plan(config, false, &writes), OS_OK);
    std::vector<std::string> names;
    for (const ParamWrite& write : writes)
        names.push_back(write.name);
    EXPECT_EQ(names, (std::vector<std::string>{"wireless_ssid", "wireless_wlmode", "wireless_channel",
                                               "wireless_encrypt", "wireless_keylength", "wireless_keyselect",
                                               "wireless_key1", "wireless_key2", "wireless_key3", "wireless_key4",
                                               "wireless_keyformat", "wireless_authmode"}));
    // Without the parameter model the mode is written as a digit: mode 2 gives "1" and mode 1
    // gives "0". With the parameter model it is a word: "Adhoc" or "Infra".
    EXPECT_EQ(writes[1].value, "1");
    EXPECT_EQ(writes[2].value, "11");
    // With no case set in the record, key format 2 and authentication 2 come out as lower-case
    // "ascii" and "shared".
    EXPECT_EQ(writes[10].value, "ascii");
    EXPECT_EQ(writes[11].value, "shared");
    EXPECT_EQ(Planned(config, true)["wireless_wlmode"], "Adhoc");
    config.mode = 1;
    EXPECT_EQ(Planned(config, true)["wireless_wlmode"], "Infra");
    EXPECT_EQ(Planned(config, false)["wireless_wlmode"], "0");
}

TEST(WirelessWrite, NoEncryptionAndWpa) {
    TWirelessConfig config = Wep();
    config.encryption = 0;
    config.encryptionIsWord = true;
    // Encryption off is spelled "NO" or "0" according to encryptionIsWord, and in either case no
    // key length is written.
    EXPECT_EQ(Planned(config, true)["wireless_encrypt"], "NO");
    config.encryptionIsWord = false;
    EXPECT_EQ(Planned(config, true)["wireless_encrypt"], "0");
    EXPECT_EQ(Planned(config, true).count("wireless_keylength"), 0u);

    config.encryption = 3;
    config.algorithm = 2;
    config.preSharedKey = "pass phrase";
    auto values = Planned(config, true);
    // WPA records write the pre-shared key and the algorithm as a word: algorithm 2 gives "AES"
    // and algorithm 1 gives "TKIP".
    EXPECT_EQ(values["wireless_encrypt"], "3");
    EXPECT_EQ(values["wireless_presharedkey"], "pass phrase");
    EXPECT_EQ(values["wireless_algorithm"], "AES");
    config.encryption = 2;
    config.algorithm = 1;
    values = Planned(config, true);
    EXPECT_EQ(values["wireless_encrypt"], "2");
    EXPECT_EQ(values["wireless_algorithm"], "TKIP");
}

// No half of a record: a value the device has no word for refuses the whole record.
TEST(WirelessWrite, RefusesARecordTheDeviceCannotTake) {
    // Each record has one value that is out of range for the device: algorithm 4, authentication
    // 4, key format 0, mode 0 or encryption 4.
    TWirelessConfig noAlgorithm = Wep();
    noAlgorithm.encryption = 2;
    noAlgorithm.algorithm = 4;
    TWirelessConfig noAuthentication = Wep();
    noAuthentication.authentication = 4;
    TWirelessConfig noKeyFormat = Wep();
    noKeyFormat.keyFormat = 0;
    TWirelessConfig noMode = Wep();
    noMode.mode = 0;
    TWirelessConfig noEncryption = Wep();
    noEncryption.encryption = 4;
    for (const TWirelessConfig& config : {noAlgorithm, noAuthentication, noKeyFormat, noMode, noEncryption}) {
        // The vector is filled beforehand, so the check proves that a refusal empties it instead
        // of keeping old or partial writes.
        std::vector<ParamWrite> writes = {{"left", "over"}};
        EXPECT_EQ(WirelessWrite_Plan(config, true, &writes), OS_E_BAD_ARGUMENT);
        EXPECT_TRUE(writes.empty());
    }
}

// A WEP network chosen from the survey goes before its authentication is known: everything but the
// authentication is written, and the connection test adds that.
TEST(WirelessWrite, WepWithoutAuthenticationYetLeavesItOut) {
    TWirelessConfig config = Wep();
    // Authentication 0 stands for "not yet known". authmode is left out, while the keys and the
    // key format are still written.
    config.authentication = 0;
    const auto values = Planned(config, true);
    EXPECT_EQ(values.count("wireless_authmode"), 0u);
    EXPECT_EQ(values.count("wireless_key1"), 1u);
    EXPECT_EQ(values.count("wireless_keyformat"), 1u);
}

} // namespace
