// The Apply page: the summary of the pages visited, and the apply on a worker behind a progress dialog.
#include <wx/stattext.h>

#include "wizard/setup_dialog.h"

namespace {

// One row of the Apply summary, giving the page and the names of its picture and label controls on
// the Apply panel.
struct ApplySummaryLine {
    SetupPage page;
    const char* picture;
    const char* label;
};

// The order of the rows does not change the layout: the controls are looked up by name and only
// shown or hidden.
const ApplySummaryLine kSummary[] = {
    {SetupPage::kSystem, "m_bitmapApply_System", "m_staticTextApply_System"},
    {SetupPage::kPppoe, "m_bitmapApply_PPPoE", "m_staticTextApply_PPPoE"},
    {SetupPage::kLan, "m_bitmapApply_Network", "m_staticTextApply_Network"},
    {SetupPage::kPorts, "m_bitmapApply_UPnP", "m_staticTextApply_UPnP"},
    {SetupPage::kDdns, "m_bitmapApply_DDNS", "m_staticTextApply_DDNS"},
    {SetupPage::kWireless, "m_bitmapApply_Wireless", "m_staticTextApply_Wireless"},
};

} // namespace

// A check mark for each part of the setup the user went through.
void CKX2DlgSetup::PrepareApplyPage(wxWindow& panel) {
    for (const ApplySummaryLine& line : kSummary) {
        // visited_ is filled by EnterPage, so only pages that were actually appended count.
        const bool visited = visited_.count(line.page) != 0;
        // The picture and the label are both shown or both hidden; a name the panel lacks is
        // skipped.
        for (const char* name : {line.picture, line.label})
            if (wxWindow* control = panel.FindWindow(name))
                control->Show(visited);
    }
    if (auto* system = dynamic_cast<wxStaticText*>(panel.FindWindow("m_staticTextApply_System")))
        system->SetLabel(smart_ ? _("System") : _("System/Date/Time"));
    if (wxWindow* info = panel.FindWindow("m_staticTextApply_Info1"))
        info->GetParent()->Layout();
}

void CKX2DlgSetup::OnApply(wxCommandEvent&) {
    ISetupWorkers& workers = *environment_.workers;
    // If the worker cannot start, no progress dialog is shown and the wizard stays open.
    if (!workers.StartApply(this, keeper_, [this](int32_t result) { OnApplyFinished(result); }))
        return;
    workers.ShowProgress(this, _("Apply Settings"),
                         _("Applying settings to the device is in progress, please wait for a few minutes."), 1, 1200);
}

void CKX2DlgSetup::OnApplyFinished(int32_t result) {
    environment_.workers->CloseProgress();
    // The wizard is ended before either result message is shown.
    End();
    IUserPrompter& prompter = *environment_.prompter;
    if (result != 0) {
        prompter.Show(PromptError(N_("Apply Setting Status"), N_("Applying settings to the device failed!")));
        return;
    }
    prompter.Show(PromptInformation(N_("Apply Setting Status"), N_("Applying settings to the device succeeded!")));
    // Only after a successful apply, and only if the application supplied the callback, is the
    // access information opened over the wizard's parent.
    if (environment_.showAccessInformation)
        environment_.showAccessInformation(GetParent(), keeper_);
}
