// The child's side of AppChild: the program as app/main.cpp runs it, with the test's prompter, directories
// and watch.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/init.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/app_options.h"
#include "app/application.h"
#include "app/termination_signals.h"
#include "netadmin/netadmin_client.h"
#include "tests/gui/startup/app_child.h"
#include "tests/gui/startup/child_network.h"
#include "tests/gui/startup/main_dialog_watch.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/wait_until.h"
#include "upnp/netenv_support_igd.h"

namespace {

// The library's answer to an interface it cannot serve.
constexpr int32_t kUnsupportedInterfaceVersion = static_cast<int32_t>(0x80000005u);

int32_t RefusingControllerInitial(ServerController**, AsyncService*, uint32_t, uint32_t,
                                  const ServerInterfaceVersion*) {
    return kUnsupportedInterfaceVersion;
}

int32_t RefusingSearchStart(CSearchController&) {
    return -1;
}

// Set on the GUI thread when the start-up shows its busy notice; the held analysis waits for it.
std::atomic<bool> busyNoticeShown{false};
constexpr auto kAnalysisHoldLimit = std::chrono::seconds(30);

// The router check, held until the busy notice is up; then the analysis goes on as the real check would.
int32_t CheckRouterOnceTheBusyNoticeIsUp(const char* router, const char* localAddress, const char* macText,
                                         uint32_t timeoutSeconds) {
    WaitUntil([] { return busyNoticeShown.load(); }, kAnalysisHoldLimit);
    return NetenvDetector_SupportIGD(router, localAddress, macText, timeoutSeconds);
}

// Records, while the busy notice is up, its text and whether link-local access is installed already.
void RecordAnalysisWait(const CKX2App& app, const std::string& busyText, const std::string& path) {
    const CNetworkKeeper* keeper = app.NetworkKeeper();
    std::ofstream(path) << busyText << "\n"
                        << "link-local access: "
                        << (keeper && keeper->LinkLocalAccessInstalled() ? "yes" : "no") << "\n";
    busyNoticeShown.store(true);
}

bool DropNetAdminFromEffectiveSet() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    data[0].effective &= ~(1u << CAP_NET_ADMIN);
    return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

void RunApplicationInChild(const ChildDirectories& directories, const ChildFiles& files,
                           const ChildPlan& plan, int reportFd, int requestFd) {
    setenv("XDG_STATE_HOME", directories.stateHome.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", directories.runtimeDir.c_str(), 1);
    if (plan.withoutNetAdmin && !DropNetAdminFromEffectiveSet()) {
        std::perror("capset");
        _exit(kChildSetUpFailed);
    }
    std::string networkError;
    if (!PrepareChildNetwork(plan.network, &networkError)) {
        std::fprintf(stderr, "%s\n", networkError.c_str());
        _exit(kChildSetUpFailed);
    }
    TerminationSignals_Install();

    CScriptedPrompter prompter;
    AppOptions options;
    options.prompter = &prompter;
    options.keeperOptions.supportIgd = NetenvDetector_SupportIGD;
    options.instanceLockDirectory = directories.lockDir;
    if (plan.failControllerInitial)
        options.controllerInitial = RefusingControllerInitial;
    if (plan.withoutNetAdmin)
        options.keeperOptions.netadmin = NetadminClient_InProcess();
    if (plan.failSearchStart)
        options.startSearch = RefusingSearchStart;
    if (plan.holdAnalysisUntilBusyNotice)
        options.keeperOptions.supportIgd = CheckRouterOnceTheBusyNoticeIsUp;

    // As in app/main.cpp: the toolkit owns the application object and deletes it in wxEntryCleanup.
    auto* app = new CKX2App(options);
    wxApp::SetInstance(app);
    if (plan.holdAnalysisUntilBusyNotice)
        prompter.onBusy = [app, &files](const std::string& text) {
            RecordAnalysisWait(*app, text, files.analysis);
        };
    static char programName[] = "setrova";
    char* argv[] = {programName, nullptr};
    int argc = 1;
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "the toolkit did not start in the child\n");
        _exit(kChildSetUpFailed);
    }
    int status = 1;
    {
        CMainDialogWatch watch(*app, plan, files, reportFd, requestFd);
        watch.Start();
        app->CallOnInit();
        status = app->ExitStatus();
    }
    wxEntryCleanup();
    prompter.WriteLines(files.messages);
    _exit(status);
}
