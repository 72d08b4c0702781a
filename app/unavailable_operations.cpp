/*
 * Answers each device operation with an information prompt naming it as unavailable, and returns
 * the refresh choice the main dialog expects.
 */
#include "app/unavailable_operations.h"

#include "prompt/user_prompt.h"

void CUnavailableOperations::TellNotAvailable(const char* operationName) const {
    prompter_.Show(PromptInformation(operationName, N_("This function is not available in this version.")));
}

bool CUnavailableOperations::Setup(wxWindow*, const DeviceRecord&, bool smartSetup) {
    // The prompt caption names which kind of setup was asked for.
    TellNotAvailable(smartSetup ? N_("Smart Setup") : N_("Manual Setup"));
    // True asks for a refresh; only ShowAccessInformation returns false.
    return true;
}

bool CUnavailableOperations::ShowAccessInformation(wxWindow*, const DeviceRecord&) {
    TellNotAvailable(N_("Access Information"));
    return false;
}

bool CUnavailableOperations::Upgrade(wxWindow*, const std::vector<DeviceRecord>&) {
    TellNotAvailable(N_("Upgrade Firmware"));
    return true;
}

bool CUnavailableOperations::RestoreDefaults(wxWindow*, const DeviceRecord&) {
    TellNotAvailable(N_("Restore to default Setting"));
    return true;
}
