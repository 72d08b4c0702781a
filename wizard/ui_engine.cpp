/*
 * Binds numbered settings to wxWidgets controls found by resource name under a root window, and
 * moves values both ways through a data provider as UTF-8 text. Callers set the provider, add
 * bindings, validators and rules, then call LoadAll to fill the controls and ValidateAndSave on
 * Next, which saves only if every active validator passes. The binding list doubles as the save
 * order. ApplyRules separately shows, hides, enables or disables controls from the state of a
 * condition control.
 */
#include "wizard/ui_engine.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/xrc/xmlres.h>

#include "base/os_result.h"
#include "settings/setting_texts.h"
#include "wizard/restrict_base.h"

namespace {

wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

wxArrayString Tokens(const std::string& joined) { return wxStringTokenize(FromUtf8(joined), "|"); }

} // namespace

WXUIEngine::WXUIEngine(wxWindow* root, IUserPrompter& prompter) : root_(root), prompter_(prompter) {}

WXUIEngine::~WXUIEngine() = default;

int32_t WXUIEngine::SetDataProvider(IDataProvider* provider) {
    provider_ = provider;
    return OS_OK;
}

// skip points at a flag read at save time, so a caller can turn the binding off later without
// rebinding.
int32_t WXUIEngine::BindControl(int32_t field, wxWindow* control, const unsigned char* skip) {
    if (provider_ == nullptr)
        return OS_FAIL;
    bindings_.push_back({field, control, std::string(), skip});
    return OS_OK;
}

// One binding for the whole group: anyButton marks it as a radio binding and names lists the
// buttons, joined by '|'.
int32_t WXUIEngine::BindRadioGroup(int32_t field, wxRadioButton* anyButton, const std::string& names,
                                   const unsigned char* skip) {
    if (provider_ == nullptr)
        return OS_FAIL;
    bindings_.push_back({field, anyButton, names, skip});
    return OS_OK;
}

// A binding with no control: LoadAll passes over it and SaveAll writes kBatchSaving into its field
// at its place in the order.
int32_t WXUIEngine::BindCommit(int32_t field) {
    if (provider_ == nullptr)
        return OS_FAIL;
    bindings_.push_back({field, nullptr, std::string(), nullptr});
    return OS_OK;
}

// The engine takes ownership of the validator and hands it a back pointer before storing it.
int32_t WXUIEngine::AddValidator(CRestrictBase* validator) {
    if (validator == nullptr)
        return OS_FAIL;
    validator->SetEngine(this);
    validators_.emplace_back(validator);
    return OS_OK;
}

int32_t WXUIEngine::AddRule(const TControlRule& rule) {
    rules_.push_back(rule);
    return OS_OK;
}

int32_t WXUIEngine::LoadAll() {
    if (provider_ == nullptr)
        return OS_FAIL;
    // Skip flags are not consulted on load.
    for (const TControlBinding& binding : bindings_) {
        if (binding.control != nullptr)
            Load(binding, FromUtf8(provider_->GetField(binding.field)));
    }
    return OS_OK;
}

void WXUIEngine::Load(const TControlBinding& binding, const wxString& text) {
    wxWindow* control = binding.control;
    if (auto* textCtrl = dynamic_cast<wxTextCtrl*>(control)) {
        textCtrl->ChangeValue(text);
    } else if (auto* spin = dynamic_cast<wxSpinCtrl*>(control)) {
        spin->SetValue(text);
    } else if (auto* slider = dynamic_cast<wxSlider*>(control)) {
        // Non-numeric text gives 0.
        slider->SetValue(wxAtoi(text));
    } else if (dynamic_cast<wxRadioButton*>(control) != nullptr) {
        // The text names the button of the group to check.
        if (!text.empty()) {
            // The stored value is a button's name; an empty or unknown name leaves the group as it
            // was.
            if (auto* button = dynamic_cast<wxRadioButton*>(FindControl(text.utf8_string())))
                button->SetValue(true);
        }
    } else if (auto* check = dynamic_cast<wxCheckBox*>(control)) {
        // Checked only on an exact match with kTrue; any other text clears the box.
        check->SetValue(text == setting_texts::kTrue);
    } else if (auto* choice = dynamic_cast<wxChoice*>(control)) {
        // Case-sensitive match; text not among the items keeps the current selection.
        const int item = choice->FindString(text, true);
        if (item != wxNOT_FOUND)
            choice->SetSelection(item);
    } else if (auto* label = dynamic_cast<wxStaticText*>(control)) {
        label->SetLabel(text);
    }
    // A date picker keeps the date it shows.
}

int32_t WXUIEngine::SaveAll() {
    if (provider_ == nullptr)
        return OS_FAIL;
    for (const TControlBinding& binding : bindings_) {
        // Commit bindings ignore skip flags.
        if (binding.control == nullptr) {
            provider_->SetField(binding.field, setting_texts::kBatchSaving);
            continue;
        }
        if (binding.skip != nullptr && *binding.skip != 0)
            continue;
        Save(binding);
    }
    return OS_OK;
}

void WXUIEngine::Save(const TControlBinding& binding) {
    wxWindow* control = binding.control;
    wxString value;
    if (auto* textCtrl = dynamic_cast<wxTextCtrl*>(control)) {
        value = textCtrl->GetValue();
    } else if (auto* spin = dynamic_cast<wxSpinCtrl*>(control)) {
        value = wxString::Format("%d", spin->GetValue());
    } else if (auto* slider = dynamic_cast<wxSlider*>(control)) {
        value = wxString::Format("%d", slider->GetValue());
    } else if (dynamic_cast<wxRadioButton*>(control) != nullptr) {
        // Writes the field once per checked button; with none checked, the field keeps its old
        // value.
        for (const wxString& name : Tokens(binding.radioNames)) {
            auto* button = dynamic_cast<wxRadioButton*>(FindControl(name.utf8_string()));
            if (button != nullptr && button->GetValue())
                provider_->SetField(binding.field, name.utf8_string());
        }
        return;
    } else if (auto* check = dynamic_cast<wxCheckBox*>(control)) {
        value = check->GetValue() ? setting_texts::kTrue : setting_texts::kFalse;
    } else if (auto* choice = dynamic_cast<wxChoice*>(control)) {
        value = choice->GetStringSelection();
    } else if (auto* label = dynamic_cast<wxStaticText*>(control)) {
        value = label->GetLabel();
    } else if (auto* date = dynamic_cast<wxDatePickerCtrl*>(control)) {
        // Zero-padded year, month and day, separated by slashes.
        value = date->GetValue().Format("%Y/%m/%d");
    } else {
        return; // a kind of control that holds no setting
    }
    provider_->SetField(binding.field, value.utf8_string());
}

int32_t WXUIEngine::ValidateAll() {
    for (const std::unique_ptr<CRestrictBase>& validator : validators_) {
        if (validator->IsSkipped())
            continue;
        // Validators run in the order added; the first failure is shown and ends the check, so the
        // user hears of one problem at a time.
        if (!validator->Check()) {
            validator->ShowError(prompter_);
            return OS_FAIL;
        }
    }
    return OS_OK;
}

int32_t WXUIEngine::ValidateAndSave() {
    const int32_t status = ValidateAll();
    // Nothing is saved when validation fails; the failing status is passed on.
    return status == OS_OK ? SaveAll() : status;
}

int32_t WXUIEngine::ApplyRules() {
    for (const TControlRule& rule : rules_) {
        // A condition is a control name followed, for a choice, by the accepted items: with
        // "ctl|A|B" and B selected, holds is true. A check box or radio holds when checked.
        const wxArrayString condition = Tokens(rule.condition);
        wxWindow* conditionControl = condition.empty() ? nullptr : FindControl(condition[0].utf8_string());

        bool holds = false;
        if (auto* check = dynamic_cast<wxCheckBox*>(conditionControl)) {
            holds = check->GetValue();
        } else if (auto* radio = dynamic_cast<wxRadioButton*>(conditionControl)) {
            holds = radio->GetValue();
        } else if (auto* choice = dynamic_cast<wxChoice*>(conditionControl)) {
            const wxString selected = choice->GetStringSelection();
            for (size_t i = 1; i < condition.size() && !holds; ++i)
                holds = selected == condition[i];
        } else {
            // A missing condition control, or one of another kind, ends the pass, leaving this
            // rule and any later ones unapplied.
            return OS_FAIL;
        }

        // A rule is active when holds matches its polarity; kRuleActiveWhenFalse with holds true
        // makes the targets hidden or disabled.
        const bool inactive = (rule.polarity == kRuleActiveWhenTrue && !holds) ||
                              (rule.polarity == kRuleActiveWhenFalse && holds);
        for (const wxString& name : Tokens(rule.targets)) {
            wxWindow* target = FindControl(name.utf8_string());
            if (target == nullptr)
                continue;
            if (rule.action == kRuleShowHide)
                target->Show(!inactive);
            else if (rule.action == kRuleEnableDisable)
                target->Enable(!inactive);
        }
        // Lays out the condition control's parent again so that shown or hidden targets reflow.
        if (rule.action == kRuleShowHide && conditionControl->GetParent() != nullptr)
            conditionControl->GetParent()->Layout();
    }
    return OS_OK;
}

wxWindow* WXUIEngine::FindControl(const std::string& name) const {
    // Names go through XRC ids, so a window is found only if it was created with the id of that
    // name; a miss is logged in debug builds.
    wxWindow* control = root_ != nullptr ? root_->FindWindow(wxXmlResource::GetXRCID(FromUtf8(name))) : nullptr;
    if (control == nullptr)
        wxLogDebug("WXUIEngine: Invalid Control : %s", FromUtf8(name));
    return control;
}

wxString WXUIEngine::GetControlText(const std::string& name) {
    auto* textCtrl = dynamic_cast<wxTextCtrl*>(FindControl(name));
    return textCtrl != nullptr ? textCtrl->GetValue() : wxString();
}

void WXUIEngine::SetControlLabel(const std::string& name, const wxString& label) {
    if (wxWindow* control = FindControl(name))
        control->SetLabel(label);
}

wxString WXUIEngine::GetControlLabel(const std::string& name) const {
    wxWindow* control = FindControl(name);
    return control != nullptr ? control->GetLabel() : wxString();
}

// False when the name finds no text control.
bool WXUIEngine::SetMaxLength(const std::string& name, unsigned long length) {
    auto* textCtrl = dynamic_cast<wxTextCtrl*>(FindControl(name));
    if (textCtrl == nullptr)
        return false;
    textCtrl->SetMaxLength(length);
    return true;
}

// False for any other kind of control, or a missing one.
bool WXUIEngine::IsControlChecked(const std::string& name) const {
    wxWindow* control = FindControl(name);
    if (auto* check = dynamic_cast<wxCheckBox*>(control))
        return check->GetValue();
    if (auto* radio = dynamic_cast<wxRadioButton*>(control))
        return radio->GetValue();
    return false;
}

wxString WXUIEngine::GetChoiceText(const std::string& name) const {
    auto* choice = dynamic_cast<wxChoice*>(FindControl(name));
    return choice != nullptr ? choice->GetStringSelection() : wxString();
}
