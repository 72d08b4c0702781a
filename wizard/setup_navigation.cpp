// The wizard's navigation: Next, Back and Cancel of every page, and the veto on the notebook's tabs.
#include <wx/button.h>
#include <wx/notebook.h>

#include "wizard/setup_dialog.h"
#include "wizard/setup_page_table.h"
#include "wizard/wireless_page.h"

void CKX2DlgSetup::BindPageButtons() {
    for (const SetupPageEntry* entry : SetupPageTable_Pages(smart_)) {
        const auto panel = panels_.find(entry->page);
        if (panel == panels_.end())
            continue;
        const auto bind = [&](const char* name, void (CKX2DlgSetup::*handler)(wxCommandEvent&)) {
            if (wxWindow* button = name != nullptr ? panel->second->FindWindow(name) : nullptr)
                button->Bind(wxEVT_BUTTON, handler, this);
        };
        bind(entry->nextButton, &CKX2DlgSetup::OnNext);
        bind(entry->backButton, &CKX2DlgSetup::OnBack);
        bind(entry->cancelButton, &CKX2DlgSetup::OnCancel);
    }
    if (const auto apply = panels_.find(SetupPage::kApply); apply != panels_.end())
        if (wxWindow* button = apply->second->FindWindow("m_btnNetwork_ApplyApply"))
            button->Bind(wxEVT_BUTTON, &CKX2DlgSetup::OnApply, this);
}

// Only the last page decides what follows it; on an earlier page Next walks the pages appended before, so
// the questions are asked once.
void CKX2DlgSetup::OnNext(wxCommandEvent&) {
    const SetupPage page = SelectedPage();
    const auto pageObject = pages_.find(page);
    if (pageObject != pages_.end() && !pageObject->second->Save())
        return;
    GoOnFrom(page);
}

// What follows a page's successful Next; also called by a page whose Next ends on a worker's report.
void CKX2DlgSetup::GoOnFrom(SetupPage page) {
    if (page != SelectedPage())
        return;
    const bool onLastPage = static_cast<size_t>(notebook_->GetSelection()) + 1 == appended_.size();
    if (onLastPage && !AppendDecided(SetupFlow_After(page, flowContext_, flowState_)))
        return;
    GoNext();
}

void CKX2DlgSetup::OnBack(wxCommandEvent&) { GoBack(); }

void CKX2DlgSetup::OnCancel(wxCommandEvent&) { End(); }

// The first arrival of a smart setup on its wireless page starts the site survey, once per wizard.
void CKX2DlgSetup::GoNext() {
    const size_t next = static_cast<size_t>(notebook_->GetSelection()) + 1;
    if (next < notebook_->GetPageCount())
        Select(next);
    if (smart_ && SelectedPage() == SetupPage::kWireless && flowState_.siteSurveyStarted == 0) {
        flowState_.siteSurveyStarted = 1;
        const auto page = pages_.find(SetupPage::kWireless);
        if (auto* wireless = page != pages_.end() ? dynamic_cast<CWirelessPage*>(page->second.get()) : nullptr)
            wireless->StartSiteSurvey();
    }
}

void CKX2DlgSetup::GoBack() {
    const int selection = notebook_->GetSelection();
    if (selection > 0)
        Select(static_cast<size_t>(selection) - 1);
}

// Changing the selection in code sends the changing event too; the flag tells it from a tab click.
void CKX2DlgSetup::Select(size_t index) {
    navigating_ = true;
    notebook_->SetSelection(index);
    Layout();
    navigating_ = false;
    if (title_ != nullptr)
        title_->Refresh();
}

void CKX2DlgSetup::OnPageChanging(wxBookCtrlEvent& event) {
    if (navigating_)
        return;
    event.Veto();
    // Told once the toolkit has finished with the click, not in the middle of it.
    CallAfter([this] {
        pageContext_.prompter->Show(PromptInformation(N_("Go to other pages"),
                                                      N_("Please use \"Next\" or \"Back\" button to go to other pages!\n")));
    });
}

// The wizard ends with OK whether it applied or was cancelled.
void CKX2DlgSetup::End() {
    if (IsModal())
        EndModal(wxID_OK);
    else
        Hide();
}
