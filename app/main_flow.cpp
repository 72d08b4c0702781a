// The program's main flow on the GUI thread: build the main dialog, analyse the PC's network on a worker,
// install link-local access, start the first search and show the main dialog until the user closes it;
// then take away everything that was installed.
#include <wx/utils.h>

#include <atomic>
#include <memory>

#include "app/application.h"
#include "app/main_dialog.h"
#include "brand/brand.h"
#include "devctl/porting/os_trace.h"
#include "keeper/thread_helper.h"
#include "prompt/user_prompt.h"

namespace {

constexpr int kAnalysisPollMs = 50;

PromptMessage FatalMessage(const char* caption, const char* text) {
    return {caption, text, PromptButtons::kOk, PromptIcon::kNone};
}

} // namespace

int CKX2App::RunMainFlow() {
    if (!NetworkKeeper()) {
        // Without the adapter table there is nothing to search on.
        OSTrace("[CKX2App] network keeper not created: %X\r\n", static_cast<unsigned>(KeeperCreateResult()));
        Prompter().Show(FatalMessage(N_("Fatal Error"), N_("Create DRM fail")));
        return 1;
    }

    mainDialog_ = new CKX2DlgMain(*this);
    SetEventTarget(mainDialog_);

    std::atomic<uint32_t> analysisDone{0};
    const ThreadHelper<CNetworkKeeper> analysis(NetworkKeeper(), &CNetworkKeeper::Analyse, nullptr,
                                                &analysisDone, nullptr);
    const bool analysisRunning = analysis.Run();
    if (!analysisRunning)
        Prompter().Show(FatalMessage(N_("Fatal error"), N_("Insufficient resource!")));

    const int status = analysisRunning ? ShowMainDialogAfterAnalysis(analysisDone) : ShowMainDialog();

    // The keeper goes only when its analysis no longer runs (bounded by the analysis's own time-outs).
    while (analysisRunning && !analysisDone.load(std::memory_order_acquire))
        wxMilliSleep(kAnalysisPollMs);
    SetEventTarget(nullptr);
    DeleteNetworkKeeper();
    mainDialog_->Destroy();
    mainDialog_ = nullptr;
    return status;
}

int CKX2App::ShowMainDialogAfterAnalysis(const std::atomic<uint32_t>& analysisDone) {
    // The analysis usually ends well within the first wait; link-local access changes the adapter table the
    // analysis reads, so it waits for the analysis, with a notice when that takes longer.
    const uint32_t waitMs = Options().detectionWaitMs;
    for (uint32_t waited = 0; waited < waitMs && !analysisDone.load(std::memory_order_acquire);
         waited += kAnalysisPollMs)
        wxMilliSleep(kAnalysisPollMs);
    if (!analysisDone.load(std::memory_order_acquire)) {
        const std::unique_ptr<IBusyNotice> notice =
            Prompter().ShowBusy(N_("Analysing the network of this PC, please wait a moment."));
        while (!analysisDone.load(std::memory_order_acquire))
            wxMilliSleep(kAnalysisPollMs);
    }
    ReadNetworkState();
    return ShowMainDialog();
}

int CKX2App::ShowMainDialog() {
    CNetworkKeeper& keeper = *NetworkKeeper();
    if (!keeper.AliasAdded() && keeper.InstallLinkLocalAccess() != 0) {
        Prompter().Show(FatalMessage(N_("Fatal Error"), N_("Add Alias IP fail")));
        return 1;
    }
    mainDialog_->ShowAdvancedOptions(false);

    CSearchController& search = keeper.SearchController();
    if (search.CreateSearch(this) != 0) {
        Prompter().Show(FatalMessage(N_("Fatal Error"), N_("Create DRM fail")));
        return 1;
    }
    DeviceTable().AddBrandTag(brand::kBrandTag);
    if (Options().startSearch(search) != 0) {
        Prompter().Show(FatalMessage(N_("Fatal Error"), N_("Create DRM fail")));
        return 1;
    }
    mainDialog_->EnableButtons(kButtonSearch);
    mainDialog_->ShowModal();
    return 0;
}
