// The child's side of AppChild: the program as app/main.cpp runs it, with the test's prompter, directories
// and watch.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>

#include "app/app_options.h"
#include "app/application.h"
#include "app/termination_signals.h"
#include "tests/gui/startup/app_child.h"
#include "tests/gui/startup/main_dialog_watch.h"
#include "tests/support/scripted_prompter.h"
#include "upnp/netenv_support_igd.h"

namespace {

// The library's answer to an interface it cannot serve.
constexpr int32_t kUnsupportedInterfaceVersion = static_cast<int32_t>(0x80000005u);

int32_t RefusingControllerInitial(ServerController**, AsyncService*, uint32_t, uint32_t,
                                  const ServerInterfaceVersion*) {
    return kUnsupportedInterfaceVersion;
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
    TerminationSignals_Install();

    CScriptedPrompter prompter;
    AppOptions options;
    options.prompter = &prompter;
    options.keeperOptions.supportIgd = NetenvDetector_SupportIGD;
    options.instanceLockDirectory = directories.lockDir;
    if (plan.failControllerInitial)
        options.controllerInitial = RefusingControllerInitial;

    // As in app/main.cpp: the toolkit owns the application object and deletes it in wxEntryCleanup.
    auto* app = new CKX2App(options);
    wxApp::SetInstance(app);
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
