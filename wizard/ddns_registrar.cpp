/*
 * Runs one DDNS request on the context's workers. Start hands the request and a completion
 * callback to StartDdnsRequest and, when the worker has started, shows a progress gauge.
 * OnFinished closes the gauge, records the result and request of a registration, runs the caller's
 * follow-up and then shows the outcome message.
 */
#include "wizard/ddns_registrar.h"

#include <wx/intl.h>

#include "ddns/ddns_result.h"

namespace {

const char* const kProgressTitle = N_("Register DDNS");
const char* const kRegisterProgress = N_("The wizard is trying to register the DDNS for you.");
const char* const kRequestKeyProgress =
    N_("The wizard is trying to request your DDNS key from the DDNS server.");
constexpr uint32_t kGaugeStep = 1;
constexpr uint32_t kGaugeIntervalMs = 300;

// The caption and text of the message that tells an outcome (untranslated).
PromptMessage OutcomeMessage(uint32_t operation, int32_t result) {
    // Any operation other than a registration gets the key-request wording; a failure's text comes
    // from DDNSClientResult_Text.
    if (operation == kDdnsOperationRegister)
        return result == DDNS_OK
                   ? PromptInformation(N_("Register DDNS"), N_("The registration succeeded."))
                   : PromptInformation(N_("Register DDNS failed"), DDNSClientResult_Text(result));
    return result == DDNS_OK
               ? PromptInformation(N_("Request DDNS Key"),
                                   N_("Request key successfully. Your registered information has "
                                      "been sent to your registered e-mail address."))
               : PromptInformation(N_("Request DDNS key failed"), DDNSClientResult_Text(result));
}

} // namespace

bool CDdnsRegistrar::Start(const TDDNSClientInfo& request, std::function<void(int32_t)> followUp) {
    // The callback holds its own copies of request and followUp, so the caller's objects may go
    // away; it also captures this, so the registrar must still exist when the worker reports.
    const bool started = context_.workers->StartDdnsRequest(
        context_.dialog, request,
        [this, request, followUp](int32_t result) { OnFinished(result, request, followUp); });
    if (started) {
        // The progress dialog opens only when the worker has started.
        const char* progress =
            request.operation == kDdnsOperationRegister ? kRegisterProgress : kRequestKeyProgress;
        context_.workers->ShowProgress(context_.dialog, wxGetTranslation(kProgressTitle),
                                       wxGetTranslation(progress), kGaugeStep, kGaugeIntervalMs);
    }
    return started;
}

void CDdnsRegistrar::OnFinished(int32_t result, const TDDNSClientInfo& request,
                                const std::function<void(int32_t)>& followUp) {
    context_.workers->CloseProgress();
    // Only a registration is recorded; a key request leaves Registered() and the last registration
    // unchanged.
    if (request.operation == kDdnsOperationRegister) {
        registered_ = true;
        lastRegisterResult_ = result;
        lastRegistration_ = request;
    }
    if (followUp)
        followUp(result);
    context_.prompter->Show(OutcomeMessage(request.operation, result));
}
