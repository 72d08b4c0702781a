/*
 * Runs the survey, the search and the choice for the named network. Each failure is turned into a
 * stderr line and an exit status: the status ReportKeeperFailure returns for a failed survey,
 * otherwise 1. The cases are a failed survey, no match in the parsed list, an SSID the choice
 * rejects with OS_FAIL, and any other nonzero choice result, which also prints the answers' reason
 * when there is one.
 */
#include "cli/wifi_choice.h"

#include <cstdio>
#include <string>
#include <vector>

#include "base/os_result.h"
#include "cli/keeper_session.h"
#include "cli/terminal_text.h"
#include "settings/site_survey.h"

int WifiChoice_Choose(const char* command, CServerKeeper& keeper, const CWifiNetworkOptions& options,
                      AccessPointChoice* choice) {
    std::string reply;
    int32_t result = keeper.SiteSurvey(&reply);
    if (result)
        return ReportKeeperFailure(command, "the site survey failed", result);
    const std::vector<SurveyAccessPoint> list = SiteSurvey_Read(reply);
    const SurveyAccessPoint* ap = options.Find(list);
    if (!ap) {
        std::fprintf(stderr, "setrova-cli %s: the device's survey lists no network %s\n", command,
                     TerminalText(options.Name()).c_str());
        return 1;
    }
    // The answers copy the options' key and wipe that copy when destroyed at return, so their
    // reason is read before then.
    CCliAccessPointAnswers answers(options.answers(), options.prefix());
    result = AccessPoint_Choose(*ap, keeper.Wpa2Capable(), answers, *keeper.Services().prompter, choice);
    if (result == OS_FAIL) {
        std::fprintf(stderr,
                     "setrova-cli %s: Invalid SSID Format: It should contain only a~z, A~Z, 0~9, /, -, _, =, +, * "
                     "and space characters.\n",
                     command);
        return 1;
    }
    if (result) {
        std::fprintf(stderr, "setrova-cli %s: no network chosen%s%s\n", command, answers.Reason().empty() ? "" : ": ",
                     answers.Reason().c_str());
        return 1;
    }
    return 0;
}
