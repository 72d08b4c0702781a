/*
 * Runs the live PPPoE account test and records its outcome. Start passes the account to the
 * workers' StartPppoeTest with a completion callback, and it shows the progress dialog only when
 * the worker has started. When the worker reports, OnFinished closes the progress dialog, stores
 * the result with the account it tried, and shows that result's message. The stored state is what
 * Tested, LastResult and TriedAccount read, so a later Next can skip a repeat test of the same
 * account.
 */
#include "wizard/pppoe_tester.h"

#include <wx/intl.h>

#include "keeper/server_keeper_result.h"

namespace {

const char* const kCaption = N_("Verify PPPoE Username and Password");
const char* const kProgressText = N_(
    "The device is connecting to cable/DSL modem to verify the username and password. Please wait a moment.");
constexpr uint32_t kGaugeStep = 1;
constexpr uint32_t kGaugeIntervalMs = 450;

} // namespace

// Maps a test result to an untranslated message; 0 means success, and any code other than the four
// listed gets the unknown-error text.
const char* PppoeTestMessage(int32_t result) {
    switch (result) {
    case 0:
        return N_("Username and password are correct.");
    case SERVER_KEEPER_E_PPPOE_TEST_01:
        return N_("Cannot find cable/DSL modem. Please check the connection status of your cable/DSL modem.");
    case SERVER_KEEPER_E_PPPOE_TEST_02:
        return N_("Username/password is incorrect.");
    case SERVER_KEEPER_E_PPPOE_TEST_03:
        return N_(
            "Build PPPoE connection timeout. Please check the connection status of your cable/DSL modem.");
    case SERVER_KEEPER_E_PPPOE_TEST_04:
        return N_(
            "Build PPPoE connection failed. Please check the connection status of your cable/DSL modem.");
    default:
        return N_("Unknown error. Please check the connection status of your cable/DSL modem.");
    }
}

bool CPPPoETester::Start(const std::string& user, const std::string& password) {
    // The callback captures user and password by value, because the reference parameters need not
    // outlive this call, and OnFinished needs the account later.
    const bool started = context_.workers->StartPppoeTest(
        context_.dialog, *context_.keeper, user, password,
        [this, user, password](int32_t result) { OnFinished(result, user, password); });
    // The progress dialog is shown only after a successful start, so a failed start leaves nothing
    // to close.
    if (started)
        context_.workers->ShowProgress(context_.dialog, wxGetTranslation(kCaption),
                                       wxGetTranslation(kProgressText), kGaugeStep, kGaugeIntervalMs);
    return started;
}

void CPPPoETester::OnFinished(int32_t result, const std::string& user, const std::string& password) {
    context_.workers->CloseProgress();
    // The tested state is stored before the prompt is shown.
    tested_ = true;
    lastResult_ = result;
    testedUser_ = user;
    testedPassword_ = password;
    context_.prompter->Show(PromptInformation(kCaption, PppoeTestMessage(result)));
}
