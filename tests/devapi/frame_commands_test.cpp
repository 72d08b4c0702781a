// The family command table as it reaches a device through the adapter, the password change, update and
// reboot, and the parameter calls' result handling.
#include "tests/devapi/frame_fixture.h"

namespace {

using Calls = std::vector<std::string>;

// The result scripted as a closed connection in the restore test below.
constexpr int32_t kPeerClosed = (int32_t)0x80070071;
// The families the restore test walks, -1 included.
const int32_t kFamilies[] = {0, 1, 2, 3, 4, -1};

class Commands : public FrameTest {
  protected:
    // Every test starts with a controller already made; ConnectedAs then gives a manager of a
    // chosen family.
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_EQ(MakeController(), 0);
    }
};

// The expected device call lines per operation, each prefixed with the inner library that receives
// it.
struct FamilyCase {
    int32_t family;
    Calls reset, password, restore, dateTime;
};

// Families 0, 1, 2 and -1 use setparam.cgi for reset, restore and date; 3 uses the /setup/ CGIs; 4
// mixes its own CGIs with SetValue and Update for the password; only family 0 reaches the param
// library, and every password change ends with ApplyServerInfo.
const char kSetParam[] = "GET /cgi-bin/admin/setparam.cgi?";

// The password is "a b&c" (escaped a%20b%26c); the date and time are 2026/12/13 and 08:30:00.
const FamilyCase kFamilyCases[] = {
    {0,
     {std::string("param:") + kSetParam + "system_reset=1"},
     {std::string("param:") + kSetParam + "security_user_i0_pass=a%20b%26c", "param:ApplyServerInfo"},
     {std::string("param:") + kSetParam + "system_restore=1"},
     {std::string("param:") + kSetParam +
      "system_date=2026/12/13&system_time=08:30:00&system_updateinterval=0"}},
    {1,
     {std::string("legacy:") + kSetParam + "system_reset=1"},
     {std::string("legacy:") + kSetParam + "security.userpass.0=a%20b%26c", "legacy:ApplyServerInfo"},
     {std::string("legacy:") + kSetParam + "system_restore=1"},
     {std::string("legacy:") + kSetParam +
      "system_date=2026/12/13&system_time=08:30:00&system_updateinterval=0"}},
    {2,
     {std::string("legacy:") + kSetParam + "system_reset=1"},
     {std::string("legacy:") + kSetParam + "security.userpass.0=a%20b%26c", "legacy:ApplyServerInfo"},
     {std::string("legacy:") + kSetParam + "system_restore=1"},
     {std::string("legacy:") + kSetParam +
      "system_date=2026/12/13&system_time=08:30:00&system_updateinterval=0"}},
    {3,
     {"legacy:GET /setup/reset.cgi"},
     {"legacy:POST /setup/security.cgi?rootpass=a%20b%26c", "legacy:ApplyServerInfo"},
     {"legacy:GET /setup/restore.cgi"},
     {"legacy:POST /setup/system.cgi?method=manu&date=2026/12/13&time=08:30:00"}},
    {4,
     {"legacy:GET /cgi-bin/reset.cgi"},
     {"legacy:SetValue security_user_i0_pass=a b&c must-exist", "legacy:Update", "legacy:ApplyServerInfo"},
     {"legacy:POST /cgi-bin/factory.cgi?restart=go"},
     {"legacy:POST /setup/system.cgi?method=manu&date=2026/12/13&time=08:30:00"}},
    {-1,
     {std::string("legacy:") + kSetParam + "system_reset=1"},
     {std::string("legacy:") + kSetParam + "security_user_i0_pass=a%20b%26c", "legacy:ApplyServerInfo"},
     {std::string("legacy:") + kSetParam + "system_restore=1"},
     {std::string("legacy:") + kSetParam +
      "system_date=2026/12/13&system_time=08:30:00&system_updateinterval=0"}},
};

TEST_F(Commands, EveryFamilyAndOperation) {
    for (const FamilyCase& c : kFamilyCases) {
        SCOPED_TRACE("family " + std::to_string(c.family));
        ServerManager* manager = ConnectedAs(c.family);
        EXPECT_EQ(ServerManager_ResetSystemBlock(manager), 0);
        EXPECT_EQ(DeviceCalls(), c.reset);
        // Clearing between operations makes each comparison cover exactly one operation.
        calls.clear();
        EXPECT_EQ(ServerManager_RestoreSystemBlock(manager), 0);
        EXPECT_EQ(DeviceCalls(), c.restore);
        calls.clear();
        EXPECT_EQ(ServerManager_SetSystemDateTimeBlock(manager, "2026/12/13", "08:30:00"), 0);
        EXPECT_EQ(DeviceCalls(), c.dateTime);
        calls.clear();
        EXPECT_EQ(ServerManager_SetSystemPasswdBlock(manager, "a b&c"), 0);
        EXPECT_EQ(DeviceCalls(), c.password);
        // Family 0 is served by the param library, every other family by the legacy one; that
        // library's lastInfo shows the new password reached its ServerInfo.
        fake::Library& inner = c.family == 0 ? param : legacy;
        EXPECT_STREQ(inner.lastInfo.password, "a b&c") << "the new password is applied to the inner layer";
        EXPECT_EQ(ServerManager_Release(&manager), 0);
    }
}

// A nullptr form means the pair must be refused with SERVER_E_BAD_ARGUMENT and nothing sent.
struct DateTimeCase {
    const char* date;
    const char* time;
    const char* setupForm; // families 3 and 4
    const char* paramForm; // the other families
};

// The setup form sends only a method, auto whenever either text is auto and keep otherwise; the
// param form passes both texts on, with updateinterval 3600 only when both are auto.
const DateTimeCase kDateTimeCases[] = {
    {"auto", "auto", "POST /setup/system.cgi?method=auto",
     "GET /cgi-bin/admin/setparam.cgi?system_date=auto&system_time=auto&system_updateinterval=3600"},
    {"auto", "12:00:00", "POST /setup/system.cgi?method=auto",
     "GET /cgi-bin/admin/setparam.cgi?system_date=auto&system_time=12:00:00&system_updateinterval=0"},
    {"keep", "auto", "POST /setup/system.cgi?method=auto",
     "GET /cgi-bin/admin/setparam.cgi?system_date=keep&system_time=auto&system_updateinterval=0"},
    {"2026-12-13", "keep", "POST /setup/system.cgi?method=keep",
     "GET /cgi-bin/admin/setparam.cgi?system_date=2026-12-13&system_time=keep&system_updateinterval=0"},
    // Texts that would change the URL's structure never reach the device.
    {"2026/12/13&system_reset=1", "08:30", nullptr, nullptr},
    {"2026/12/13", "08:30\r\nX: y", nullptr, nullptr},
    {"2026/12/13", "08:30 x", nullptr, nullptr},
    {"2026/12/13#", "08:30", nullptr, nullptr},
    {"2026/12/13", "08:30?a", nullptr, nullptr},
    {"a=b", "08:30", nullptr, nullptr},
};

TEST_F(Commands, DateAndTimeSpecialTextsAndRefusedTexts) {
    ServerManager* setupFamily = ConnectedAs(3);
    ServerManager* paramFamily = ConnectedAs(0);
    for (const DateTimeCase& c : kDateTimeCases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        // Both managers stay open through the loop, and each call is checked against the prefix of
        // the library behind it.
        for (ServerManager* manager : {setupFamily, paramFamily}) {
            calls.clear();
            const char* form = manager == setupFamily ? c.setupForm : c.paramForm;
            const char* prefix = manager == setupFamily ? "legacy:" : "param:";
            EXPECT_EQ(ServerManager_SetSystemDateTimeBlock(manager, c.date, c.time),
                      form ? 0 : SERVER_E_BAD_ARGUMENT);
            EXPECT_EQ(DeviceCalls(), form ? Calls{prefix + std::string(form)} : Calls{});
        }
    }
}

TEST_F(Commands, RestoreCountsAClosedConnectionAsSuccessOnlyWithSetparam) {
    // Both libraries answer every command with the closed-connection result.
    legacy.script.commandResult = kPeerClosed;
    param.script.commandResult = kPeerClosed;
    for (int32_t family : kFamilies) {
        ServerManager* manager = ConnectedAs(family);
        // Restore counts a closed connection as success only for the setparam families; families 3
        // and 4 get kPeerClosed back.
        const bool setparamRestore = family != 3 && family != 4;
        EXPECT_EQ(ServerManager_RestoreSystemBlock(manager), setparamRestore ? 0 : kPeerClosed) << family;
        // The reset reports success whatever the command answered.
        EXPECT_EQ(ServerManager_ResetSystemBlock(manager), 0) << family;
        ServerManager_Release(&manager);
    }
}

// A nonzero update result is either mapped to a SERVER_E_ code or passed on unchanged, and in
// every failing case no reset follows.
struct UpdateCase {
    int32_t family;
    int32_t updateResult;
    int32_t expected;
    const char* reset; // the family's reset as the device receives it; nullptr: none
};

// kUpdateCases stores this string's c_str(); namespace-scope objects in one file are initialized
// in order of definition, so the string exists before the table reads its pointer, and it lives as
// long as the table.
const std::string kSetParamReset = std::string(kSetParam) + "system_reset=1";
const UpdateCase kUpdateCases[] = {
    {0, 0, 0, kSetParamReset.c_str()},
    {2, 0, 0, kSetParamReset.c_str()},
    // A legacy device reads its saved config.ini only when it starts.
    {1, 0, 0, kSetParamReset.c_str()},
    {3, 0, 0, "GET /setup/reset.cgi"},
    {4, 0, 0, "GET /cgi-bin/reset.cgi"},
    {-1, 0, 0, kSetParamReset.c_str()},
    {0, (int32_t)0x80070042, SERVER_E_TIMEOUT, nullptr},
    {0, (int32_t)0x80070082, SERVER_E_AUTH_REFUSED, nullptr},
    {2, (int32_t)0x80040201, SERVER_E_AUTH_REFUSED, nullptr},
    {0, (int32_t)0x8007008C, (int32_t)0x8007008C, nullptr}, // a failed update never reboots the device
};

TEST_F(Commands, UpdateThenTheFamilysReset) {
    for (const UpdateCase& c : kUpdateCases) {
        SCOPED_TRACE("family " + std::to_string(c.family) + " update " + std::to_string(c.updateResult));
        ServerManager* manager = ConnectedAs(c.family);
        const char* prefix = c.family == 0 ? "param:" : "legacy:";
        // Both libraries get the update result because the family decides which one is asked; both
        // are set back to 0 after the case.
        param.script.updateResult = legacy.script.updateResult = c.updateResult;
        EXPECT_EQ(ServerManager_UpdateRemoteConfigBlock(manager), c.expected);
        // Update always comes first, then the family's reset line only when the update succeeded.
        Calls expected = {prefix + std::string("Update")};
        if (c.reset)
            expected.push_back(prefix + std::string(c.reset));
        EXPECT_EQ(DeviceCalls(), expected);
        param.script.updateResult = legacy.script.updateResult = 0;
        ServerManager_Release(&manager);
    }
}

TEST_F(Commands, PasswordChangeWaitsForPendingLegacyChangesAndReappliesUpToSixteenTimes) {
    ServerManager* manager = ConnectedAs(3);
    // A pending change on a family 3 manager blocks the password change with
    // SERVER_E_CHANGES_PENDING until UpdateRemoteConfigBlock sends it.
    ASSERT_EQ(ServerManager_SetParamValue(manager, "system_hostname", "cam", 0), 0);
    EXPECT_EQ(ServerManager_SetSystemPasswdBlock(manager, "new"), SERVER_E_CHANGES_PENDING);
    ASSERT_EQ(ServerManager_UpdateRemoteConfigBlock(manager), 0);
    calls.clear();
    legacy.script.applyResult = (int32_t)0x80060308; // the device does not open with the new password yet
    // With ApplyServerInfo failing, the new password is posted once and applied sixteen times in
    // all, and the apply's code comes back.
    EXPECT_EQ(ServerManager_SetSystemPasswdBlock(manager, "new"), (int32_t)0x80060308);
    Calls expected = {"legacy:POST /setup/security.cgi?rootpass=new"};
    expected.insert(expected.end(), 16, "legacy:ApplyServerInfo");
    EXPECT_EQ(DeviceCalls(), expected);
    // A password the ServerInfo cannot hold is refused before anything is sent.
    calls.clear();
    EXPECT_EQ(ServerManager_SetSystemPasswdBlock(manager, std::string(65, 'p').c_str()),
              SERVER_E_BAD_ARGUMENT);
    EXPECT_TRUE(DeviceCalls().empty());

    // The parameter interface writes the password at once, pending changes or not.
    ServerManager* parameterManager = ConnectedAs(0);
    ASSERT_EQ(ServerManager_SetParamValue(parameterManager, "system_hostname", "cam", 0), 0);
    // Family 0 succeeds at once despite its pending hostname change.
    EXPECT_EQ(ServerManager_SetSystemPasswdBlock(parameterManager, "new"), 0);
}

TEST_F(Commands, ParameterResults) {
    ServerManager* manager = ConnectedAs(0);
    char value[16];
    uint32_t size = sizeof value;
    // All three codes are turned into SERVER_E_PARAM_NOT_FOUND.
    for (int32_t missing : {(int32_t)0x80080012, (int32_t)0x8006030A, (int32_t)0x80060315}) {
        param.script.getResult = missing;
        EXPECT_EQ(ServerManager_GetParamValue(manager, "system_hostname", value, &size),
                  SERVER_E_PARAM_NOT_FOUND);
    }
    param.script.getResult = (int32_t)0x80080013; // cut to fit: passed on as it is
    EXPECT_EQ(ServerManager_GetParamValue(manager, "system_hostname", value, &size), (int32_t)0x80080013);
    // A zero-sized buffer is refused.
    size = 0;
    EXPECT_EQ(ServerManager_GetParamValue(manager, "system_hostname", value, &size), SERVER_E_BAD_ARGUMENT);

    // A refused change is reported also when the parameter may be created, and leaves nothing pending.
    param.script.setResult = SERVER_E_BAD_ARGUMENT;
    EXPECT_EQ(ServerManager_SetParamValue(manager, "system_hostname", "x", 0), SERVER_E_BAD_ARGUMENT);
    // dirty stays 0 when the change is refused.
    EXPECT_EQ(manager->dirty, 0);
    param.script.setResult = (int32_t)0x80080012;
    // With the fourth argument 1 the same not-found mapping applies to a set, and the later
    // success marks the manager dirty.
    EXPECT_EQ(ServerManager_SetParamValue(manager, "system_hostname", "x", 1), SERVER_E_PARAM_NOT_FOUND);
    param.script.setResult = 0;
    EXPECT_EQ(ServerManager_SetParamValue(manager, "system_hostname", "x", 1), 0);
    EXPECT_EQ(manager->dirty, 1);

    // A POST of a URL over 2048 characters is refused here; a GET is left to the parameter layer.
    const std::string longUrl = "/cgi-bin/admin/setparam.cgi?x=" + std::string(2048, 'a');
    calls.clear();
    EXPECT_EQ(ServerManager_SendCommandBlock(manager, longUrl.c_str(), 1), SERVER_E_BAD_ARGUMENT);
    EXPECT_TRUE(DeviceCalls().empty());
    EXPECT_EQ(ServerManager_SendCommandBlock(manager, longUrl.c_str(), 0), 0);
    param.script.commandResult = (int32_t)0x80020;
    // size was left at 0 above and must be reset before the read.
    size = sizeof value;
    // This scripted command result comes back as SERVER_MORE_DATA.
    EXPECT_EQ(ServerManager_SendCommandReadBlock(manager, "/cgi-bin/x.cgi", 0, value, &size, nullptr),
              SERVER_MORE_DATA);
}

} // namespace
