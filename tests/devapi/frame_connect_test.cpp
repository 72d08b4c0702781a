// Creating the controller and its managers, how ServerManager_Connect orders its probes, and what a refused
// login reads as.
#include <cstring>

#include "devctl/http/device_http_result.h"
#include "devctl/legacy/legacy_result.h"
#include "tests/devapi/frame_fixture.h"

namespace {

using Calls = std::vector<std::string>;

// Result codes scripted into the fake libraries; the tests compare them by name only. kNotFound is
// what the cases labelled "404" give a library, and kNotOpened is the legacy library's "could not
// open the device".
constexpr int32_t kNotFound = (int32_t)0x80070083;
constexpr int32_t kNoCapability = (int32_t)0x80080005;
constexpr int32_t kParamMissing = (int32_t)0x80080012;
constexpr int32_t kNotOpened = (int32_t)0x80060308;

// One scripted run of a single ServerManager_Connect: what each fake library answers, the result
// the caller should see, and the exact device calls in order.
struct ProbeCase {
    const char* what;
    // Copied into ServerInfo, where nonzero turns the option on; case 6 shows tunnelOnly wins when
    // both are set.
    int tunnelOnly, legacyFirst;
    int32_t paramConnect; // the parameter library's Connect
    // What the parameter library reports for capability_api_httpversion; an empty value sends the
    // probe on to the legacy library, as case 3 shows.
    const char* paramCapability;
    int32_t legacyOpen;       // the legacy library's ApplyServerInfo (opening the device)
    int32_t legacyCapability; // reading the capability through the legacy library
    int32_t expected;
    // Read only when expected is 0. It is 0 for a parameter device and 2 where the legacy probe
    // connects, since the test scripts the legacy model name that lands in family 2.
    int32_t family; // when expected is 0
    // Compared against DeviceCalls(), so the OpenManager, ApplyProxy and SetServerInfo lines are
    // left out.
    Calls calls;
};

// Building blocks for kProbeCases. A parameter probe that connects reads the capability next; a
// parameter or legacy probe that fails closes its inner manager.
const Calls kParamConnects = {"param:Connect", "param:GetValue capability_api_httpversion"};
const Calls kParamNotFound = {"param:Connect", "param:CloseManager"};
const Calls kLegacyNotOpened = {"legacy:ApplyServerInfo", "legacy:CloseManager"};
const Calls kLegacyConnects = {"legacy:ApplyServerInfo", "legacy:Connect",
                               "legacy:GetValue capability_api_httpversion"};

// Concatenates the parts in order. For example, Join({kParamNotFound, kLegacyNotOpened}) gives
// four calls: param Connect, param CloseManager, legacy ApplyServerInfo, legacy CloseManager.
Calls Join(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Traced examples. In case 4 the parameter probe connects but reads an empty capability, so it
// closes; the legacy probe then opens and reads the capability with result 0, so it closes too and
// the result is SERVER_E_NOT_THIS_FAMILY. In cases 9 and 10 both probes fail: when the legacy
// answer is kNotOpened, the parameter code is the one reported; otherwise the legacy code (201) is
// reported. Both cases expect SERVER_E_AUTH_REFUSED.
const ProbeCase kProbeCases[] = {
    {"parameter device", 0, 0, 0, "3", 0, kParamMissing, 0, 0, kParamConnects},
    {"404 on getparam_cache goes to the legacy probe", 0, 0, kNotFound, "3", kNotOpened, 0,
     SERVER_E_NOT_THIS_FAMILY, 0, Join({kParamNotFound, kLegacyNotOpened})},
    {"no capability goes to the legacy probe, which connects", 0, 0, kNoCapability, "3", 0, kParamMissing, 0,
     2, Join({kParamNotFound, kLegacyConnects})},
    {"empty capability_api_httpversion goes to the legacy probe", 0, 0, 0, "", 0, kParamMissing, 0, 2,
     Join({kParamConnects, {"param:CloseManager"}, kLegacyConnects})},
    {"the legacy probe finding the capability too", 0, 0, 0, "", 0, 0, SERVER_E_NOT_THIS_FAMILY, 0,
     Join({kParamConnects, {"param:CloseManager"}, kLegacyConnects, {"legacy:CloseManager"}})},
    {"tunnel-only never probes legacy", 1, 0, kNotFound, "3", 0, kParamMissing, SERVER_E_NOT_THIS_FAMILY, 0,
     kParamNotFound},
    {"tunnel-only wins over legacy-first", 1, 1, kNotFound, "3", 0, kParamMissing, SERVER_E_NOT_THIS_FAMILY,
     0, kParamNotFound},
    {"a time-out ends the probes", 0, 0, (int32_t)0x80070042, "3", 0, kParamMissing, SERVER_E_TIMEOUT, 0,
     kParamNotFound},
    {"a name that does not resolve ends the probes", 0, 0, (int32_t)0x800700A1, "3", 0, kParamMissing,
     (int32_t)0x800700A1, 0, kParamNotFound},
    {"both fail: the first code when the second says not this family", 0, 0, (int32_t)0x80070082, "3",
     kNotOpened, 0, SERVER_E_AUTH_REFUSED, 0, Join({kParamNotFound, kLegacyNotOpened})},
    {"both fail: the second code otherwise", 0, 0, kNotFound, "3", 201, 0, SERVER_E_AUTH_REFUSED, 0,
     Join({kParamNotFound, kLegacyNotOpened})},
    {"legacy-first connects a legacy device without the parameter probe", 0, 1, 0, "3", 0, kParamMissing, 0,
     2, kLegacyConnects},
    {"legacy-first falls back to the parameter probe", 0, 1, 0, "3", kNotOpened, 0, 0, 0,
     Join({kLegacyNotOpened, kParamConnects})},
    {"legacy-first: a time-out ends the probes", 0, 1, 0, "3", (int32_t)0x80040205, 0, SERVER_E_TIMEOUT, 0,
     kLegacyNotOpened},
    {"legacy-first: a 404 of the legacy transport is not this family", 0, 1, kNotFound, "3",
     (int32_t)0x80040206, 0, SERVER_E_NOT_THIS_FAMILY, 0, Join({kLegacyNotOpened, kParamNotFound})},
};

class ProbeOrder : public FrameTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeOrder, CallsAndResult) {
    const ProbeCase& c = GetParam();
    // Scripts must be in place before MakeController, because the fakes answer from them on every
    // call.
    param.script.connectResult = c.paramConnect;
    param.script.capability = c.paramCapability;
    legacy.script.applyResult = c.legacyOpen;
    legacy.script.capabilityResult = c.legacyCapability;
    legacy.script.modelName = "AB6000";
    ASSERT_EQ(MakeController(), 0);
    // Drops the InitialController lines, so the comparison covers only what Connect caused.
    calls.clear();

    ServerInfo info{};
    info.tunnelOnly = c.tunnelOnly;
    info.legacyFirst = c.legacyFirst;
    ServerManager* manager = nullptr;
    std::string model;
    EXPECT_EQ(Connect(info, &manager, &model), c.expected);
    EXPECT_EQ(DeviceCalls(), c.calls);
    // 99 is a sentinel that shows whether a getter wrote its output.
    int32_t family = 99;
    uint32_t isParameter = 99;
    if (c.expected == 0) {
        EXPECT_EQ(ServerManager_GetModelFamily(manager, &family), 0);
        EXPECT_EQ(family, c.family);
        EXPECT_EQ(ServerManager_IsParameterModel(manager, &isParameter), 0);
        // A manager counts as a parameter model exactly when its family is 0.
        EXPECT_EQ(isParameter, c.family == 0 ? 1u : 0u);
    } else {
        // A failed Connect leaves the manager allocated but unconnected, so the family getters
        // refuse instead of returning stale values.
        EXPECT_EQ(ServerManager_GetModelFamily(manager, &family), SERVER_E_NOT_CONNECTED);
        EXPECT_EQ(ServerManager_IsParameterModel(manager, &isParameter), SERVER_E_NOT_CONNECTED);
        EXPECT_EQ(param.openManagers + legacy.openManagers, 0) << "a failed probe closes its inner manager";
        if (c.expected == SERVER_E_NOT_THIS_FAMILY) {
            EXPECT_EQ(model, "") << "the model name of a refused probe is cleared";
        }
    }
    // Release works on a connected or failed manager alike and nulls the caller's pointer.
    EXPECT_EQ(ServerManager_Release(&manager), 0);
    EXPECT_EQ(manager, nullptr);
}

// gtest test names allow only letters, digits and underscores. The descriptions contain spaces, so
// the row index is used instead.
INSTANTIATE_TEST_SUITE_P(Frame, ProbeOrder, ::testing::ValuesIn(kProbeCases),
                         [](const ::testing::TestParamInfo<ProbeCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

// Every layer's way of saying "wrong user or password" reaches the caller as SERVER_E_AUTH_REFUSED. The
// refusing library is the only one that knows the device; the other says "not this family".
struct RefusalCase {
    // Used only in failure messages.
    const char* layer;
    bool fromLegacy; // refused by the legacy library opening the device, else by the parameter Connect
    int32_t code;
};

const RefusalCase kRefusals[] = {
    {"legacy CGI status", true, LEGACY_STATUS_AUTH_REFUSED},
    {"legacy transport", true, LEGACY_TRANSPORT_E_AUTH},
    {"legacy library", true, LEGACY_E_FTP_REFUSED},
    {"device HTTP client", false, DEVICE_HTTP_E_REFUSED},
};

class Refusal : public FrameTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, EndsAsAuthRefused) {
    const RefusalCase& c = GetParam();
    // For a legacy refusal, the parameter probe gets kNotFound so control reaches the legacy open,
    // which returns the refusal. For a parameter refusal, the legacy library answers kNotOpened
    // ("not this family"), so the parameter code is the one reported, as in probe case 9.
    param.script.connectResult = c.fromLegacy ? kNotFound : c.code;
    legacy.script.applyResult = c.fromLegacy ? c.code : kNotOpened;
    ASSERT_EQ(MakeController(), 0);

    ServerManager* manager = nullptr;
    // The zeroed record is enough here: SetServerInfo fills the user, ports and time-out, as the
    // next test shows.
    EXPECT_EQ(Connect(ServerInfo{}, &manager), SERVER_E_AUTH_REFUSED) << c.layer;
    EXPECT_EQ(param.openManagers + legacy.openManagers, 0) << c.layer;
    EXPECT_EQ(ServerManager_Release(&manager), 0);
}

INSTANTIATE_TEST_SUITE_P(Frame, Refusal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

// SetServerInfo writes its defaults back into the caller's record: an empty user becomes root,
// zero ports become 80 (HTTP) and 21 (FTP), and a zero time-out becomes 45000 ms.
TEST_F(FrameTest, EmptyUserZeroPortsAndZeroTimeOutAreFilledIntoTheCallersRecord) {
    ASSERT_EQ(MakeController(), 0);
    ServerManager* manager = nullptr;
    ASSERT_EQ(ServerManager_Initial(controller, &manager), 0);
    ServerInfo info{};
    std::strcpy(info.host, "10.61.1.1");
    std::strcpy(info.password, "secret");
    ASSERT_EQ(ServerManager_SetServerInfo(manager, &info), 0);
    EXPECT_STREQ(info.user, "root");
    EXPECT_EQ(info.httpPort, 80u);
    EXPECT_EQ(info.ftpPort, 21u);
    EXPECT_EQ(info.timeoutMs, 45000u) << "0 would mean no deadline at all";
    char model[64];
    // The model name comes from the parameter fake's script, so this shows the parameter probe
    // connected.
    ASSERT_EQ(ServerManager_Connect(manager, model, sizeof model), 0);
    EXPECT_STREQ(param.lastInfo.user, "root") << "the inner layer gets the filled record";
    EXPECT_EQ(param.lastInfo.httpPort, 80u);
    EXPECT_EQ(param.lastInfo.timeoutMs, 45000u);
    EXPECT_STREQ(model, "QM-7000-SETR");
}

TEST_F(FrameTest, SeventeenthManagerOnSixteenSlotsIsRefused) {
    // The controller's table holds 16 managers; every Initial takes one slot until Release frees
    // it.
    ASSERT_EQ(MakeController(16), 0);
    ServerManager* managers[16] = {};
    for (ServerManager*& manager : managers)
        ASSERT_EQ(ServerManager_Initial(controller, &manager), 0);
    ServerManager* extra = nullptr;
    // A refused Initial leaves the out pointer null, not half-made.
    EXPECT_EQ(ServerManager_Initial(controller, &extra), SERVER_E_NO_MANAGER_SLOT);
    EXPECT_EQ(extra, nullptr);
    // A released slot is taken again.
    ASSERT_EQ(ServerManager_Release(&managers[5]), 0);
    EXPECT_EQ(ServerManager_Initial(controller, &managers[5]), 0);
    // The controller releases the managers still in its table, connected or not.
    ServerInfo info{};
    char model[64];
    // The return value is not checked; the zeroed record still connects, since defaults are
    // filled.
    ServerManager_SetServerInfo(managers[0], &info);
    ASSERT_EQ(ServerManager_Connect(managers[0], model, sizeof model), 0);
    // Keeps only the calls made by the controller's release.
    calls.clear();
    EXPECT_EQ(ServerController_Release(&controller), 0);
    EXPECT_EQ(controller, nullptr);
    // Only managers[0] connected, so it alone has an inner parameter manager to close. The other
    // 15 produce no call. After that the inner controllers go, legacy before parameter. TearDown
    // then skips its release because the pointer is already null.
    EXPECT_EQ(calls, (Calls{"param:CloseManager", "legacy:ReleaseController", "param:ReleaseController"}));
}

TEST_F(FrameTest, WrongHandlesAndMissingArguments) {
    ASSERT_EQ(MakeController(), 0);
    // A record that is neither a controller nor a manager: its first word is no tag.
    alignas(8) unsigned char junk[sizeof(ServerController) + sizeof(ServerManager)] = {};
    ServerManager* notManager = reinterpret_cast<ServerManager*>(junk);
    ServerController* notController = reinterpret_cast<ServerController*>(junk);
    // A controller handle passed where a manager is expected carries the wrong tag as well.
    ServerManager* controllerAsManager = reinterpret_cast<ServerManager*>(controller);
    char buffer[16];
    uint32_t size = sizeof buffer;
    ServerInfo info{};
    // Release(&wrong) acts on the loop's copy of the pointer, so a failed release leaves
    // notManager and controller untouched.
    for (ServerManager* wrong : {notManager, controllerAsManager}) {
        EXPECT_EQ(ServerManager_SetServerInfo(wrong, &info), SERVER_E_WRONG_HANDLE);
        EXPECT_EQ(ServerManager_Connect(wrong, buffer, sizeof buffer), SERVER_E_WRONG_HANDLE);
        EXPECT_EQ(ServerManager_GetParamValue(wrong, "a", buffer, &size), SERVER_E_WRONG_HANDLE);
        EXPECT_EQ(ServerManager_ResetSystemBlock(wrong), SERVER_E_WRONG_HANDLE);
        EXPECT_EQ(ServerManager_Release(&wrong), SERVER_E_WRONG_HANDLE);
    }
    ServerManager* manager = nullptr;
    EXPECT_EQ(ServerManager_Initial(notController, &manager), SERVER_E_WRONG_HANDLE);
    EXPECT_EQ(ServerController_Release(&notController), SERVER_E_WRONG_HANDLE);
    EXPECT_EQ(ServerController_SendRequestBlock(notController, &info, "/", 0, buffer, &size, 0),
              SERVER_E_WRONG_HANDLE);

    // A null pointer is reported as SERVER_E_BAD_ARGUMENT, not SERVER_E_WRONG_HANDLE, for both the
    // out pointer and the manager itself.
    EXPECT_EQ(ServerManager_Initial(controller, nullptr), SERVER_E_BAD_ARGUMENT);
    EXPECT_EQ(ServerManager_Connect(nullptr, buffer, sizeof buffer), SERVER_E_BAD_ARGUMENT);
    // This manager is never released here; the controller releases it in TearDown.
    ASSERT_EQ(ServerManager_Initial(controller, &manager), 0);
    EXPECT_EQ(ServerManager_SetServerInfo(manager, nullptr), SERVER_E_BAD_ARGUMENT);
    EXPECT_EQ(ServerManager_Connect(manager, nullptr, 64), SERVER_E_BAD_ARGUMENT);
    // Nothing family-dependent works before the manager has connected.
    EXPECT_EQ(ServerManager_ResetSystemBlock(manager), SERVER_E_NOT_CONNECTED);
    EXPECT_EQ(ServerManager_SetSystemPasswdBlock(manager, "x"), SERVER_E_NOT_CONNECTED);
    EXPECT_EQ(ServerManager_GetParamValue(manager, "a", buffer, &size), SERVER_E_NOT_CONNECTED);
    EXPECT_EQ(ServerManager_GetRemoteConfigBlock(manager), SERVER_E_NOT_CONNECTED);
}

// Arguments of one ServerController_InitialWithTables call and the InitialController calls it
// should make on the inner libraries, each passed the 16-manager limit.
struct CreationCase {
    const char* what;
    uint16_t major, minor;
    uint32_t reserved;
    bool withParameterApi, withLegacy;
    int32_t paramInitial;
    int32_t expected;
    Calls calls;
};

// 3.3 plays the current version. A higher minor is accepted; a lower minor or another major gives
// SERVER_E_VERSION before any inner library is called, as the empty call lists show.
const CreationCase kCreationCases[] = {
    {"both inner libraries",
     3,
     3,
     0,
     true,
     true,
     0,
     0,
     {"param:InitialController 16", "legacy:InitialController 16"}},
    {"a newer minor version",
     3,
     9,
     0,
     true,
     true,
     0,
     0,
     {"param:InitialController 16", "legacy:InitialController 16"}},
    {"an older minor version", 3, 2, 0, true, true, 0, SERVER_E_VERSION, {}},
    {"another major version", 2, 3, 0, true, true, 0, SERVER_E_VERSION, {}},
    {"reserved not 0", 3, 3, 1, true, true, 0, SERVER_E_BAD_ARGUMENT, {}},
    {"the legacy library alone", 3, 3, 0, false, true, 0, 0, {"legacy:InitialController 16"}},
    {"the parameter library alone", 3, 3, 0, true, false, 0, 0, {"param:InitialController 16"}},
    {"neither inner library", 3, 3, 0, false, false, 0, SERVER_E_NO_INTERFACE, {}},
    {"an inner controller that fails",
     3,
     3,
     0,
     true,
     true,
     SERVER_E_OUT_OF_MEMORY,
     SERVER_E_OUT_OF_MEMORY,
     {"param:InitialController 16"}},
};

TEST_F(FrameTest, ControllerCreation) {
    // One test walks all rows, so calls is cleared and initialResult reset for each row to keep an
    // earlier row's state out.
    for (const CreationCase& c : kCreationCases) {
        calls.clear();
        param.script.initialResult = c.paramInitial;
        version.major = c.major;
        version.minor = c.minor;
        // When the parameter library fails, its code is returned unchanged and the legacy library
        // is never initialised, so the last row shows only the param call.
        EXPECT_EQ(ServerController_InitialWithTables(&controller, service, 16, c.reserved, &version,
                                                     c.withParameterApi ? param.Table() : nullptr,
                                                     c.withLegacy ? legacy.Table() : nullptr),
                  c.expected)
            << c.what;
        EXPECT_EQ(calls, c.calls) << c.what;
        // On failure no controller is handed out. On success the controller is released at once,
        // so the next row starts from null.
        EXPECT_EQ(controller != nullptr, c.expected == 0) << c.what;
        if (controller)
            ServerController_Release(&controller);
    }
}

TEST_F(FrameTest, WithTheLegacyLibraryAloneTheLegacyProbeStillRuns) {
    // No parameter table: the controller is built on the legacy library alone.
    ASSERT_EQ(MakeController(16, false, true), 0);
    legacy.script.capabilityResult = kParamMissing;
    legacy.script.modelName = "AB7000";
    ServerManager* manager = nullptr;
    // The record does not ask for legacyFirst, yet the legacy probe still runs and connects; the
    // scripted model name gives family 1.
    ASSERT_EQ(Connect(ServerInfo{}, &manager), 0);
    int32_t family = 99;
    ServerManager_GetModelFamily(manager, &family);
    EXPECT_EQ(family, 1);
    ServerManager* other = nullptr;
    ServerInfo tunnel{};
    tunnel.tunnelOnly = 1;
    // Tunnel-only needs the parameter library, which this controller lacks.
    EXPECT_EQ(Connect(tunnel, &other), SERVER_E_NO_PARAMETER_API);
}

TEST_F(FrameTest, OneShotRequestGoesThroughTheParameterLibraryWithDefaults) {
    ASSERT_EQ(MakeController(), 0);
    calls.clear();
    ServerInfo info{};
    char reply[32];
    uint32_t size = sizeof reply;
    // The zeroed record gets user root and port 80 as defaults, while the time-out argument
    // reaches the library as given: 500 here and 0 in the next call, per the logged lines.
    ASSERT_EQ(
        ServerController_SendRequestBlock(controller, &info, "/cgi-bin/sysinfo.cgi", 0, reply, &size, 500),
        0);
    EXPECT_STREQ(reply, "sysinfo");
    // A kNotFound answer from the one-shot request is reported as SERVER_E_CGI_MISSING.
    param.script.oneShotResult = kNotFound;
    EXPECT_EQ(
        ServerController_SendRequestBlock(controller, &info, "/cgi-bin/sysinfo.cgi", 0, reply, &size, 0),
        SERVER_E_CGI_MISSING);
    EXPECT_EQ(calls, (Calls{"param:OneShot GET /cgi-bin/sysinfo.cgi as root port 80 timeout 500",
                            "param:OneShot GET /cgi-bin/sysinfo.cgi as root port 80 timeout 0"}));
    // Released by hand because MakeController overwrites the pointer; TearDown releases the second
    // controller.
    ServerController_Release(&controller);
    ASSERT_EQ(MakeController(16, false, true), 0);
    EXPECT_EQ(
        ServerController_SendRequestBlock(controller, &info, "/cgi-bin/sysinfo.cgi", 0, reply, &size, 0),
        SERVER_E_NO_PARAMETER_API);
}

} // namespace
