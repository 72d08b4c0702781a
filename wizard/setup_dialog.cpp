/*
 * Builds the wizard and appends its pages. The constructor loads the dialog, creates the
 * DataProvider, and fills two contexts: flowContext_ for setup_flow's decisions, and pageContext_,
 * which is handed to every page object. Initialise must come after construction and
 * SetNetworkCase; it finds the notebook, loads the panels of the page table hidden, and enters the
 * System page. Each EnterPage creates the page object (none for Apply), numbers the tab with the
 * running step count and appends the panel. AppendDecided follows the flow past pages that cannot
 * be entered.
 */
#include "wizard/setup_dialog.h"

#include <wx/imaglist.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/xrc/xmlres.h>

#include "keeper/server_keeper.h"
#include "resources/embedded_resources.h"
#include "wizard/setup_page_table.h"

namespace {

wxString Translated(const char* text) { return wxGetTranslation(wxString::FromUTF8(text)); }

// Gives a translated word as a UTF-8 std::string, which is the form the DataProvider takes as its
// translator.
std::string TranslatedWord(const char* word) { return Translated(word).ToStdString(wxConvUTF8); }

} // namespace

CKX2DlgSetup::CKX2DlgSetup(wxWindow* parent, CServerKeeper& keeper, bool smart,
                           const SetupWizardEnvironment& environment)
    : keeper_(keeper), smart_(smart), environment_(environment), keeperSettings_(keeper),
      flowContext_{keeperSettings_, *environment.prompter} {
    wxXmlResource::Get()->LoadDialog(this, parent, "dlgSetup");
    SetIcon(EmbeddedResources_ProgramIcon());
    banner_ = EmbeddedResources_Bitmap("banner1");
    provider_ = std::make_unique<DataProvider>(keeper, environment.routerForwardsPorts, *environment.prompter,
                                               TranslatedWord);

    flowContext_.smart = smart;
    flowContext_.device = SetupDeviceFacts_Of(keeper);
    flowContext_.network = environment.network;
    flowContext_.routerForwardsPorts = environment.routerForwardsPorts;
    flowContext_.findFreeAddress = environment.findFreeAddress;
    // The lambda keeps a reference to keeper, which is why keeper must outlive the dialog.
    flowContext_.setMobileView = [&keeper](bool on) { keeper.SetMobileView(on); };

    pageContext_.dialog = this;
    pageContext_.keeper = &keeper;
    pageContext_.provider = provider_.get();
    pageContext_.prompter = environment.prompter;
    pageContext_.smart = smart;
    pageContext_.flow = &flowState_;
    pageContext_.network = environment.network;
    pageContext_.routerForwardsPorts = environment.routerForwardsPorts;
    pageContext_.workers = environment.workers;
    // Lets a page object ask the dialog to continue navigation from that page.
    pageContext_.goOnFrom = [this](SetupPage page) { GoOnFrom(page); };

    title_ = FindWindow("m_bmpSetupTitle");
    if (title_ != nullptr)
        title_->Bind(wxEVT_PAINT, &CKX2DlgSetup::OnPaintTitle, this);
}

// The pages go before the provider they save into.
CKX2DlgSetup::~CKX2DlgSetup() { pages_.clear(); }

int32_t CKX2DlgSetup::Initialise() {
    notebook_ = dynamic_cast<wxNotebook*>(FindWindow("m_nbSetup"));
    // Without the notebook nothing is loaded, and the wizard cannot be used.
    if (notebook_ == nullptr)
        return -1;
    LoadPanels();
    if (!smart_)
        UseManualSetupPictures();
    BindPageButtons();

    // The notebook takes ownership of the list, and white is the mask colour. Every tab uses image
    // 0, the only image.
    auto* images = new wxImageList(32, 32);
    images->Add(EmbeddedResources_Bitmap("setup2_32"), *wxWHITE);
    notebook_->AssignImageList(images);
    notebook_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CKX2DlgSetup::OnPageChanging, this);

    // The flag marks this selection as the wizard's own while OnPageChanging runs.
    navigating_ = true;
    EnterPage(SetupPage::kSystem);
    navigating_ = false;
    return 0;
}

void CKX2DlgSetup::LoadPanels() {
    for (const SetupPageEntry* entry : SetupPageTable_Pages(smart_)) {
        wxPanel* panel = wxXmlResource::Get()->LoadPanel(notebook_, entry->panel);
        // A panel that fails to load is skipped; EnterPage then finds no panel for that page and
        // returns false, and the flow passes over the page.
        if (panel == nullptr)
            continue;
        // Panels stay hidden until EnterPage appends them.
        panel->Hide();
        panels_[entry->page] = panel;
    }
}

// A manual setup shows its own picture at the left of every page instead of the smart setup's.
void CKX2DlgSetup::UseManualSetupPictures() {
    const wxBitmap picture = EmbeddedResources_Bitmap("leftside_manualsetup");
    for (const auto& [page, panel] : panels_)
        if (auto* left = dynamic_cast<wxStaticBitmap*>(panel->FindWindow("m_bitmapLeftSide")))
            left->SetBitmap(picture);
}

SetupPage CKX2DlgSetup::SelectedPage() const {
    if (notebook_ == nullptr)
        return SetupPage::kNone;
    const int selection = notebook_->GetSelection();
    // appended_ lists the notebook's pages in the order they were added, so the selection index
    // maps straight into it; no selection or an out-of-range index gives kNone.
    if (selection < 0 || static_cast<size_t>(selection) >= appended_.size())
        return SetupPage::kNone;
    return appended_[selection];
}

wxString CKX2DlgSetup::StepLabel(const SetupPageEntry& entry) const {
    // The Wireless Status tab alone has no blank between the step word and the number.
    const wxString stepWord = entry.page == SetupPage::kWirelessStatus ? _("Step") : _("Step ");
    // For example, with steps_ at 3 and a page word of "PPPoE", the label is "Step 3>> PPPoE"; for
    // the Wireless Status tab it would be "Step3>> …".
    return wxString::Format("%s%u>> %s", stepWord, steps_, Translated(entry.word));
}

bool CKX2DlgSetup::EnterPage(SetupPage page) {
    const SetupPageEntry* entry = SetupPageTable_Find(page, smart_);
    const auto panel = panels_.find(page);
    // When either the page table or the loaded panels lack the page, nothing changes and the
    // caller moves on to the next page.
    if (entry == nullptr || panel == panels_.end())
        return false;
    std::unique_ptr<CSetupPage> pageObject;
    // The Apply page has no CSetupPage; PrepareApplyPage fills its panel instead.
    if (page != SetupPage::kApply) {
        pageObject = CreateSetupPage(page, pageContext_);
        if (!pageObject)
            return false;
    }

    // The step count rises only once the page is sure to be appended, so pages that are passed
    // over use no number.
    ++steps_;
    const wxString label = StepLabel(*entry);
    if (pageObject) {
        pageObject->Enter(*panel->second);
        pages_[page] = std::move(pageObject);
    } else {
        PrepareApplyPage(*panel->second);
    }
    appended_.push_back(page);
    // The panel was loaded hidden; the notebook does not select a hidden page.
    panel->second->Show();
    // The page is selected on adding only for the System page; later selections come from the
    // navigation code.
    notebook_->AddPage(panel->second, label, page == SetupPage::kSystem, 0);
    if (page != SetupPage::kWirelessStatus)
        visited_.insert(page);
    return true;
}

bool CKX2DlgSetup::AppendDecided(SetupDecision decision) {
    // When EnterPage fails, the flow is asked for the page after the one that failed, and this
    // repeats until one is entered or the flow returns kNone. For example, if the flow decides on
    // Ports but this build lacks it, SetupFlow_After(kPorts) gives the next page to try. The
    // goNext returned is the one from the last decision.
    while (decision.append != SetupPage::kNone && !EnterPage(decision.append))
        decision = SetupFlow_After(decision.append, flowContext_, flowState_);
    return decision.goNext;
}
