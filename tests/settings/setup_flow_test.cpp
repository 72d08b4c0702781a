// The decisions between the setup's pages against a recording keeper and a scripted prompter: which
// questions are asked in which words, which page follows, and what reaches the keeper on the way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <optional>
#include <string>
#include <vector>

#include "settings/setup_flow.h"
#include "tests/support/recording_settings_keeper.h"
#include "tests/support/scripted_prompter.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Each expected prompt line is the title and the message joined by "|", the form in which the
// scripted prompter records them.
const char* const kPppoeQuestion = "Network Type|Do you want to setup PPPoE for the device?";
const char* const kDdnsQuestion = "DDNS|Do you want to setup the DDNS?";
const char* const kMobileQuestion =
    "Mobile Access Setup|Do you want to access the device by mobile phone? If you click on the \"Yes\" button, "
    "the video resolution of the device will be set to 176x144.";
const char* const kWirelessQuestion = "Wireless Setup|Do you want to setup the wireless configuration?";
// This wording differs from kWirelessQuestion only by "for the device". It is the one used when
// the questions come after the DDNS page.
const char* const kWirelessQuestionAfterDdns =
    "Wireless Setup|Do you want to setup the wireless configuration for the device?";
// This line is expected when findFreeAddress returns false.
const char* const kNoFreeAddress = "Find Available IP Error|Cannot find available IP. Please release an IP and try again.";

// inet_pton stores the address in network byte order. So s_addr holds the bytes that the flow
// later writes to the keeper as dotted text.
uint32_t Address(const char* dotted) {
    in_addr value{};
    inet_pton(AF_INET, dotted, &value);
    return value.s_addr;
}

class SetupFlow : public testing::Test {
  protected:
    SetupFlow() {
        context_.network.address = Address("192.168.5.10");
        context_.network.mask = Address("255.255.255.0");
        context_.network.gateway = Address("192.168.5.1");
        context_.network.internetDns = Address("192.168.5.1");
        context_.network.secondDns = Address("8.8.4.4");
        // The callbacks stand in for device actions. setMobileView records the last value it was
        // given. findFreeAddress records the device address it was asked about and hands out
        // freeAddress_ until a test resets it.
        context_.setMobileView = [this](bool on) { mobileView_ = on; };
        context_.findFreeAddress = [this](const std::string& deviceAddress, std::string* address) {
            askedFreeFor_.push_back(deviceAddress);
            if (!freeAddress_)
                return false;
            *address = *freeAddress_;
            return true;
        };
        // loadedIp is the device's present address, the one the fixed-address case expects
        // findFreeAddress to be asked about.
        keeper_.settings.loadedIp = "192.168.5.77";
    }

    // Only smart and networkCase are set before the call. state_ keeps whatever the flow writes
    // into it, such as ddnsDisabled, for the test to check.
    SetupDecision AfterSystem(bool smart, uint32_t networkCase) {
        context_.smart = smart;
        state_.networkCase = networkCase;
        return SetupFlow_AfterSystem(context_, state_);
    }

    RecordingSettingsKeeper keeper_;
    CScriptedPrompter prompter_;
    // context_ is built from keeper_ and prompter_. Those are declared above it because members
    // are initialized in declaration order.
    SetupFlowContext context_{keeper_, prompter_};
    SetupFlowState state_;
    // The default address lies inside the PC's subnet. Resetting it makes findFreeAddress fail.
    std::optional<std::string> freeAddress_ = std::string("192.168.5.20");
    std::vector<std::string> askedFreeFor_;
    std::optional<bool> mobileView_;
};

// goNext defaults to true, the value most cases expect.
void ExpectDecision(const SetupDecision& decision, SetupPage page, bool goNext = true) {
    EXPECT_EQ(decision.append, page);
    EXPECT_EQ(decision.goNext, goNext);
}

// The cases check when the PPPoE question is asked. Without pppoeCapable, no question is asked
// even with the flag set. A capable legacy model without the flag is not asked either. With the
// flag, or on a parameter model, the question is asked.
TEST_F(SetupFlow, ManualSetupAsksForPppoeOnlyWhereTheDeviceOffersIt) {
    struct Case {
        const char* name;
        bool pppoeCapable, pppoeFlag, parameterModel;
        std::optional<PromptAnswer> answer; // nullopt: no question expected
        SetupPage page;
        uint32_t networkCase;
    };
    // Every case starts at kCasePrivateDhcp. Yes turns it into kCasePppoe. Any other path leaves
    // kCaseLanChosen, even when no question was asked.
    const Case cases[] = {
        {"no network_type parameter", false, true, true, std::nullopt, SetupPage::kLan, kCaseLanChosen},
        {"network_type without the flag on a legacy model", true, false, false, std::nullopt, SetupPage::kLan,
         kCaseLanChosen},
        {"capability flag, Yes", true, true, false, PromptAnswer::kYes, SetupPage::kPppoe, kCasePppoe},
        {"parameter model, No", true, false, true, PromptAnswer::kNo, SetupPage::kLan, kCaseLanChosen},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A fresh prompter per case means Lines holds only this case's question, and no unused
        // answer carries over into the next case.
        CScriptedPrompter prompter;
        SetupFlowContext context{keeper_, prompter};
        context.device.pppoeCapable = testCase.pppoeCapable;
        context.device.pppoeFlag = testCase.pppoeFlag;
        context.device.parameterModel = testCase.parameterModel;
        SetupFlowState state;
        state.networkCase = kCasePrivateDhcp;
        // An answer is queued only where a question is expected.
        if (testCase.answer)
            prompter.QueueAnswer(*testCase.answer);

        ExpectDecision(SetupFlow_AfterSystem(context, state), testCase.page);

        EXPECT_EQ(prompter.Lines(), testCase.answer ? std::vector<std::string>{kPppoeQuestion}
                                                    : std::vector<std::string>{});
        EXPECT_EQ(state.networkCase, testCase.networkCase);
    }
    // keeper_ is shared by all cases, so this single check covers every pass through the loop.
    EXPECT_THAT(keeper_.calls, IsEmpty()) << "the manual System step writes nothing to the keeper";
}

// With the PC's own PPPoE, the smart flow goes straight to the PPPoE page, with no prompt and no
// keeper write.
TEST_F(SetupFlow, SmartSetupOnThePcsOwnPppoeGoesToThePppoePage) {
    ExpectDecision(AfterSystem(true, kCasePppoe), SetupPage::kPppoe);
    EXPECT_THAT(prompter_.Lines(), IsEmpty());
    EXPECT_THAT(keeper_.calls, IsEmpty());
}

// Both DHCP cases write SetDhcp(1) and then SetNetworkType(0). Only the private case adds a
// port-forwarding call.
TEST_F(SetupFlow, SmartSetupWithDhcpTurnsDhcpOnAndTakesTheNetworkStep) {
    for (uint32_t networkCase : {kCasePublicDhcp, kCasePrivateDhcp}) {
        SCOPED_TRACE(networkCase);
        // The fixture's keeper is reused across loop iterations, so its calls are cleared before
        // each one.
        keeper_.calls.clear();
        ExpectDecision(AfterSystem(true, networkCase), SetupPage::kApply);
        std::vector<std::string> expected = {"SetDhcp(1)", "SetNetworkType(0)"};
        if (networkCase == kCasePrivateDhcp)
            expected.push_back("SetUpnpPortForwarding(0)");
        EXPECT_EQ(keeper_.calls, expected);
        // Under DHCP, no free address is looked for.
        EXPECT_THAT(askedFreeFor_, IsEmpty());
    }
}

// The lookup is made for the loaded .77 and yields .20. That address is written with the PC's
// mask, with the gateway as router and with both DNS servers, in that order, before the network
// type and port forwarding.
TEST_F(SetupFlow, SmartSetupWithAFixedAddressGivesTheDeviceAFreeAddressInThePcsSubnet) {
    ExpectDecision(AfterSystem(true, kCasePrivateFixed), SetupPage::kApply);
    EXPECT_THAT(askedFreeFor_, ElementsAre("192.168.5.77"));
    EXPECT_THAT(keeper_.calls,
                ElementsAre("SetDhcp(0)", "SetIpAddress(192.168.5.20)", "SetSubnetMask(255.255.255.0)",
                            "SetRouter(192.168.5.1)", "SetDns1(192.168.5.1)", "SetDns2(8.8.4.4)",
                            "SetNetworkType(0)", "SetUpnpPortForwarding(0)"));
}

// A -1 refusal of the mask stops the address writes there, so router and DNS are not written.
// SetNetworkType(0) is still made. No port-forwarding call appears for kCaseUnconnected.
TEST_F(SetupFlow, AnAddressTheKeeperRefusesEndsTheFixedAddressThere) {
    keeper_.refusals = {{"SetSubnetMask", -1}};
    AfterSystem(true, kCaseUnconnected);
    EXPECT_THAT(keeper_.calls, ElementsAre("SetDhcp(0)", "SetIpAddress(192.168.5.20)", "SetSubnetMask(255.255.255.0)",
                                           "SetNetworkType(0)"));
}

// With no free address, the message is shown and the flow still goes on to kApply. No SetDhcp call
// or address write is made.
TEST_F(SetupFlow, WithoutAFreeAddressTheUserIsToldAndTheDevicesNetworkStaysAsItWas) {
    freeAddress_.reset();
    ExpectDecision(AfterSystem(true, kCasePrivateFixed), SetupPage::kApply);
    EXPECT_THAT(prompter_.Lines(), ElementsAre(kNoFreeAddress));
    EXPECT_THAT(keeper_.calls, ElementsAre("SetNetworkType(0)", "SetUpnpPortForwarding(0)"))
        << "no DHCP change and no address, mask, gateway or DNS server was written";
}

// Port forwarding is turned on only when both the router and the device can forward. Each case
// reads only the last call.
TEST_F(SetupFlow, SmartSetupBehindARouterForwardsPortsOnlyWhenRouterAndDeviceBothCan) {
    struct Case {
        bool router, device, forwarded;
    };
    // calls is cleared on each pass so that back() is this pass's own last call.
    for (const Case& testCase : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "router " << testCase.router << " device " << testCase.device);
        keeper_.calls.clear();
        context_.routerForwardsPorts = testCase.router;
        context_.device.upnpCapable = testCase.device;
        AfterSystem(true, kCasePrivateFixed);
        EXPECT_EQ(keeper_.calls.back(), std::string("SetUpnpPortForwarding(") + (testCase.forwarded ? "1)" : "0)"));
    }
}

// With a public fixed address, a DDNS-capable device is asked the DDNS question during
// AfterSystem. Yes leads to the DDNS page with ddnsDisabled 0. The second half calls AfterNetwork
// directly on a fresh state, where No leads to Apply with ddnsDisabled 1.
TEST_F(SetupFlow, TheDdnsQuestionOfAPublicFixedAddressDecidesWhetherTheDdnsPageFollows) {
    context_.device.ddnsCapable = true;
    prompter_.QueueAnswer(PromptAnswer::kYes);
    ExpectDecision(AfterSystem(true, kCasePublicFixed), SetupPage::kDdns);
    EXPECT_EQ(state_.ddnsDisabled, 0);

    SetupFlowState declined;
    declined.networkCase = kCasePublicFixed;
    prompter_.QueueAnswer(PromptAnswer::kNo);
    ExpectDecision(SetupFlow_AfterNetwork(context_, declined), SetupPage::kApply);
    EXPECT_EQ(declined.ddnsDisabled, 1);

    // Both questions go through prompter_, so Lines collects both.
    EXPECT_THAT(prompter_.Lines(), ElementsAre(kDdnsQuestion, kDdnsQuestion));
    EXPECT_THAT(keeper_.calls, testing::Not(testing::Contains(testing::HasSubstr("SetUpnpPortForwarding"))))
        << "a public address needs no port forwarding";
}

// A manual flow on a UPnP device goes to the Ports page first, while the smart flow skips it.
// ddnsDisabled is 1 whenever the device lacks DDNS, and no case asks anything.
TEST_F(SetupFlow, TheDdnsPartFollowsTheNetworkStepWhereTheDeviceHasDdns) {
    struct Case {
        const char* name;
        bool smart, ddns, upnp;
        SetupPage page;
    };
    const Case cases[] = {
        {"manual, UPnP and DDNS", false, true, true, SetupPage::kPorts},
        {"manual, DDNS only", false, true, false, SetupPage::kDdns},
        {"manual, no DDNS", false, false, true, SetupPage::kApply},
        {"smart, DDNS", true, true, true, SetupPage::kDdns},
        {"smart, no DDNS", true, false, true, SetupPage::kApply},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        context_.smart = testCase.smart;
        context_.device.ddnsCapable = testCase.ddns;
        context_.device.upnpCapable = testCase.upnp;
        SetupFlowState state;
        // The smart cases use private DHCP and the manual ones kCaseLanChosen, the case each would
        // reach after the System step.
        state.networkCase = testCase.smart ? kCasePrivateDhcp : kCaseLanChosen;
        ExpectDecision(SetupFlow_AfterNetwork(context_, state), testCase.page);
        EXPECT_EQ(state.ddnsDisabled, testCase.ddns ? 0 : 1);
    }
    EXPECT_THAT(prompter_.Lines(), IsEmpty());
}

TEST_F(SetupFlow, MobileAndWirelessQuestions) {
    struct Case {
        const char* name;
        SetupQuestionsAfter after;
        uint32_t networkCase;
        PromptAnswer mobile, wireless;
        std::vector<std::string> lines;
        SetupDecision decision;
        std::optional<bool> mobileView;
        // wirelessChosen is 1 only where wireless was answered Yes.
        unsigned char wirelessChosen;
    };
    // Cancelling both questions after the network step gives kNone without goNext and never calls
    // setMobileView. Cancelling after the DDNS page keeps kApply but sets goNext false. With
    // kCasePppoe, the wireless question is skipped and its queued Yes goes unused.
    const Case cases[] = {
        {"after the network step, Yes and Yes", SetupQuestionsAfter::kNetwork, kCaseLanChosen, PromptAnswer::kYes,
         PromptAnswer::kYes, {kMobileQuestion, kWirelessQuestion}, {SetupPage::kWireless, true}, true, 1},
        {"after the DDNS page, No and No", SetupQuestionsAfter::kDdns, kCasePrivateDhcp, PromptAnswer::kNo,
         PromptAnswer::kNo, {kMobileQuestion, kWirelessQuestionAfterDdns}, {SetupPage::kApply, true}, false, 0},
        {"both closed after the network step: nothing follows yet", SetupQuestionsAfter::kNetwork, kCaseLanChosen,
         PromptAnswer::kCancel, PromptAnswer::kCancel, {kMobileQuestion, kWirelessQuestion},
         {SetupPage::kNone, false}, std::nullopt, 0},
        {"closed after the DDNS page: the Apply page waits", SetupQuestionsAfter::kDdns, kCaseLanChosen,
         PromptAnswer::kYes, PromptAnswer::kCancel, {kMobileQuestion, kWirelessQuestionAfterDdns},
         {SetupPage::kApply, false}, true, 0},
        {"the PC's own PPPoE: no wireless question", SetupQuestionsAfter::kNetwork, kCasePppoe, PromptAnswer::kNo,
         PromptAnswer::kYes, {kMobileQuestion}, {SetupPage::kApply, true}, false, 0},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        CScriptedPrompter prompter;
        SetupFlowContext context{keeper_, prompter};
        context.device.mobileAccess = true;
        context.device.wireless = true;
        std::optional<bool> mobileView;
        // setMobileView is replaced by one that writes the case's own mobileView, so the fixture's
        // mobileView_ is left untouched.
        context.setMobileView = [&](bool on) { mobileView = on; };
        SetupFlowState state;
        state.networkCase = testCase.networkCase;
        // Both answers are always queued. An unused one dies with this pass's prompter.
        prompter.QueueAnswer(testCase.mobile);
        prompter.QueueAnswer(testCase.wireless);

        ExpectDecision(SetupFlow_MobileAndWireless(context, state, testCase.after), testCase.decision.append,
                       testCase.decision.goNext);
        EXPECT_EQ(prompter.Lines(), testCase.lines);
        EXPECT_EQ(mobileView, testCase.mobileView);
        EXPECT_EQ(state.wirelessChosen, testCase.wirelessChosen);
    }
}

// The fixture sets no device capability, and neither step is expected to ask anything or touch the
// mobile view.
TEST_F(SetupFlow, ADeviceWithoutMobileAccessOrWirelessIsAskedNothing) {
    ExpectDecision(SetupFlow_MobileAndWireless(context_, state_, SetupQuestionsAfter::kDdns), SetupPage::kApply);
    ExpectDecision(SetupFlow_AfterPppoe(context_, state_), SetupPage::kApply);
    EXPECT_THAT(prompter_.Lines(), IsEmpty());
    // EXPECT_FALSE on the optional checks that setMobileView was never called.
    EXPECT_FALSE(mobileView_);
}

// A passed-over page leads where its successor would. Ports leads to DDNS. Wireless leads to the
// status page in the smart flow but to Apply in the manual one. Apply leads to nothing and does
// not go on.
TEST_F(SetupFlow, PagesPassedOverLeadWhereTheirNextWould) {
    context_.smart = true;
    ExpectDecision(SetupFlow_After(SetupPage::kPorts, context_, state_), SetupPage::kDdns);
    ExpectDecision(SetupFlow_After(SetupPage::kWireless, context_, state_), SetupPage::kWirelessStatus);
    ExpectDecision(SetupFlow_After(SetupPage::kWirelessStatus, context_, state_), SetupPage::kApply);
    context_.smart = false;
    ExpectDecision(SetupFlow_After(SetupPage::kWireless, context_, state_), SetupPage::kApply);
    ExpectDecision(SetupFlow_After(SetupPage::kApply, context_, state_), SetupPage::kNone, false);
}

} // namespace
