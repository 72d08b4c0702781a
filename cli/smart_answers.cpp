/*
 * Answers the smart setup's DDNS, mobile and wireless Yes/No questions by their caption with the
 * stored choice, and notes that each was asked. Any other message goes to the wrapped prompter.
 */
#include "cli/smart_answers.h"

#include "settings/setup_flow.h"

PromptAnswer CSmartAnswers::Show(const PromptMessage& message) {
    if (message.buttons != PromptButtons::kYesNo)
        return others_.Show(message);
    if (message.caption == kSetupDdnsCaption) {
        ddnsAsked_ = true;
        return ddns_ ? PromptAnswer::kYes : PromptAnswer::kNo;
    }
    if (message.caption == kSetupMobileCaption) {
        mobileAsked_ = true;
        return mobile_ ? PromptAnswer::kYes : PromptAnswer::kNo;
    }
    if (message.caption == kSetupWirelessCaption) {
        wirelessAsked_ = true;
        return wireless_ ? PromptAnswer::kYes : PromptAnswer::kNo;
    }
    return others_.Show(message);
}
