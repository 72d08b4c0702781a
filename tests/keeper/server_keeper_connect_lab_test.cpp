// The server keeper's login against simulated devices: no prompt for an empty root password, at most
// three password prompts, a cancelled prompt, a retried connection that starts again with the probe, and
// the refusal of a legacy device. Every failed creation gives its manager back: the controller has one.
#include <optional>

#include "devctl/legacy/legacy_adapter.h"
#include "devctl/legacy/legacy_result.h"
#include "devctl/param/param_adapter.h"
#include "keeper/server_keeper.h"
#include "tests/keeper/server_keeper_lab_fixture.h"

namespace server_keeper_test {
namespace {

constexpr char kPromptCaption[] = "Connecting to the device 00-02-D1-0A-BB-0C";
constexpr char kBusyText[] = "Trying to connect to the device...";

std::string PromptLine() {
    return std::string(kPromptCaption) + "|Please enter the administrator password:";
}

TEST_F(ServerKeeperLab, EmptyRootPasswordConnectsWithoutAPrompt) {
    std::unique_ptr<CServerKeeper> keeper;
    ASSERT_EQ(Create(Describe(kOpen), &keeper), 0);
    ASSERT_NE(keeper, nullptr);
    EXPECT_TRUE(prompter_.Lines().empty());
    EXPECT_EQ(prompter_.BusyTexts(), std::vector<std::string>{kBusyText});
    EXPECT_EQ(prompter_.BusyShown(), 0);
    EXPECT_EQ(keeper->Password(), "");
    EXPECT_EQ(keeper->ModelName(), "PN2100-SETR");
    EXPECT_EQ(keeper->MacText(), "00-02-D1-0A-BB-0C");
    EXPECT_EQ(traces_, (std::vector<std::string>{
                           "[CServerKeeper] Connect SCODE:0",
                           "[CServerKeeper] Load Info from server, is new model:1",
                           "[CServerKeeper] LoadInfoFromServer_Init SCODE:0",
                           "[CServerKeeper] LoadInfoFromServer_Sys SCODE:0",
                           "[CServerKeeper] LoadInfoFromServer_Network SCODE:0",
                           "[CServerKeeper] LoadInfoFromServer_DDNS SCODE:0",
                           "[CServerKeeper] LoadInfoFromServer_Port SCODE:0",
                           "[CServerKeeper] LoadInfoFromServer_UPnP SCODE:0",
                           "[CServerKeeper] LoadInfoFromServer_Wireless SCODE:0",
                       }));
}

TEST_F(ServerKeeperLab, ThreeWrongPasswordsEndWithTheAuthenticationError) {
    for (const char* wrong : {"wrong-1", "wrong-2", "wrong-3"})
        prompter_.QueuePassword(std::string(wrong));
    std::unique_ptr<CServerKeeper> keeper;
    EXPECT_EQ(Create(Describe(kLocked), &keeper), SERVER_KEEPER_E_LOGIN_CANCELLED);
    EXPECT_EQ(keeper, nullptr);
    EXPECT_EQ(prompter_.Lines(), (std::vector<std::string>{
                                     PromptLine(), PromptLine(), PromptLine(),
                                     "Authentication error|You have entered wrong password three times.\n"
                                     "Abort the connection to the device.",
                                 }));
    EXPECT_EQ(prompter_.BusyTexts().size(), 4u) << "one notice per login attempt";
    EXPECT_EQ(prompter_.BusyShown(), 0);
    for (const std::string& line : traces_)
        EXPECT_EQ(line.find("wrong-"), std::string::npos) << line;
}

TEST_F(ServerKeeperLab, CancelOnTheFirstPromptShowsNothingElse) {
    prompter_.QueuePassword(std::nullopt);
    std::unique_ptr<CServerKeeper> keeper;
    EXPECT_EQ(Create(Describe(kLocked), &keeper), SERVER_KEEPER_E_LOGIN_CANCELLED);
    EXPECT_EQ(keeper, nullptr);
    EXPECT_EQ(prompter_.Lines(), std::vector<std::string>{PromptLine()});

    // The manager went back to the controller's one slot.
    ASSERT_EQ(Create(Describe(kOpen), &keeper), 0);
}

TEST_F(ServerKeeperLab, ThePasswordEnteredLastIsKept) {
    prompter_.QueuePassword(std::string("wrong"));
    prompter_.QueuePassword(std::string(kPassword));
    std::unique_ptr<CServerKeeper> keeper;
    ASSERT_EQ(Create(Describe(kLocked), &keeper), 0);
    EXPECT_EQ(keeper->Password(), kPassword);
    EXPECT_EQ(prompter_.Lines(), (std::vector<std::string>{PromptLine(), PromptLine()}));
}

// Nothing listens at first: the parameter probe's connection is refused, and the legacy probe after it keeps
// trying (a legacy device refuses while it starts) until its time-out. While the question is up the device
// starts, and Yes begins the whole attempt again, the reachability probe included.
TEST_F(ServerKeeperLab, YesToTheRetryQuestionStartsAgainWithTheProbe) {
    std::unique_ptr<lab::HttpDeviceSimulator> late;
    prompter_.onShow = [&](const PromptMessage&) {
        if (late)
            return;
        lab::HttpDeviceSimulator::Options options;
        options.deviceLines = {"address=" + std::string(kLate) + " port=" + std::to_string(kLatePort) +
                               " auth=digest realm=lab user=root params=" +
                               lab::FixturePath("gen2-general.params")};
        std::string error;
        late = lab::HttpDeviceSimulator::Start(lab_, lab_.nsDev1, options, &error);
        ASSERT_NE(late, nullptr) << error;
    };
    prompter_.QueueAnswer(PromptAnswer::kYes);
    std::unique_ptr<CServerKeeper> keeper;
    ASSERT_EQ(Create(Describe(kLate, kLatePort), &keeper), 0);
    EXPECT_EQ(prompter_.Lines(),
              std::vector<std::string>{"Connect timeout|Connecting to the device timeout.\nDo you want to try again?"});
    EXPECT_EQ(prompter_.BusyTexts().size(), 2u);
    ASSERT_NE(late, nullptr);
    size_t probes = 0;
    for (const auto& request : late->Requests(Device(kLate, kLatePort)))
        probes += request.path == "/cgi-bin/sysinfo.cgi" ? 1 : 0;
    EXPECT_GE(probes, 1u) << "the repeated attempt probes first";
}

// The parameter library's login fails as a legacy transport reports a failed connection, as many times as
// `failures` says; then it logs in as usual.
int failures = 0;
int32_t FailingConnect(void* innerManager, char* model, uint32_t size) {
    if (failures > 0) {
        --failures;
        return LEGACY_TRANSPORT_E_STATUS;
    }
    return ParamApi_GetAdapterTable()->Connect(innerManager, model, size);
}
const ServerAdapterTable* FailingParameterTable() {
    static const ServerAdapterTable table = [] {
        ServerAdapterTable copy = *ParamApi_GetAdapterTable();
        copy.Connect = FailingConnect;
        return copy;
    }();
    return &table;
}

TEST_F(ServerKeeperLab, AFailedConnectionAsksWhetherToTryAgain) {
    const std::string question = "Connect failed|Connecting to the device failed.\nDo you want to try again?";
    UseTables(FailingParameterTable(), LegacyApi_GetAdapterTable());
    const struct {
        PromptAnswer answer;
        int32_t result;
        size_t attempts;
    } cases[] = {{PromptAnswer::kYes, 0, 2}, {PromptAnswer::kNo, SERVER_E_CONNECT_FAILED, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer == PromptAnswer::kYes ? "Yes" : "No");
        prompter_ = CScriptedPrompter();
        failures = 1;
        prompter_.QueueAnswer(c.answer);
        std::unique_ptr<CServerKeeper> keeper;
        EXPECT_EQ(Create(Describe(kOpen), &keeper), c.result);
        EXPECT_EQ(keeper != nullptr, c.result == 0);
        EXPECT_EQ(prompter_.Lines(), std::vector<std::string>{question});
        EXPECT_EQ(prompter_.BusyTexts().size(), c.attempts);
        EXPECT_EQ(prompter_.BusyShown(), 0);
    }
}

} // namespace
} // namespace server_keeper_test
