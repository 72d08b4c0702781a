// WXUIEngine: one per wizard page. It binds the page's controls to numbered settings of the settings model
// (settings/data_provider.h), loads them into the controls and saves them back in the order they were
// bound, runs the page's validators, and enables or shows controls by rules over check boxes, radio buttons
// and choices. Controls are named by their resource names ("m_textCtrlIPAddr").
#ifndef SETROVA_WIZARD_UI_ENGINE_H
#define SETROVA_WIZARD_UI_ENGINE_H

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "prompt/user_prompt.h"
#include "settings/data_provider.h"
#include "wizard/control_reader.h"

class wxWindow;
class wxRadioButton;
class CRestrictBase;

// One control bound to a field, or a commit (no control).
struct TControlBinding {
    int32_t field = 0;
    wxWindow* control = nullptr;      // null for a commit
    std::string radioNames;           // a radio group's button names joined by "|"
    const unsigned char* skip = nullptr; // owned by the dialog; while non-zero the binding is not saved
};

enum TRulePolarity : uint32_t {
    kRuleActiveWhenTrue = 1,
    kRuleActiveWhenFalse = 2,
};

enum TRuleAction : uint32_t {
    kRuleShowHide = 1,
    kRuleEnableDisable = 2,
};

// Targets that follow a condition: the condition's first token names a check box, radio button or choice
// (checked, or for a choice: its selected text is one of the further tokens).
struct TControlRule {
    std::string condition; // "control|item|item..."
    std::string targets;   // control names joined by "|"
    uint32_t polarity = kRuleActiveWhenTrue;
    uint32_t action = kRuleEnableDisable;
};

class WXUIEngine : public IControlReader {
  public:
    // `root` is the page's dialog; `prompter` shows the validators' errors. Both outlive the engine.
    WXUIEngine(wxWindow* root, IUserPrompter& prompter);
    ~WXUIEngine() override;
    WXUIEngine(const WXUIEngine&) = delete;
    WXUIEngine& operator=(const WXUIEngine&) = delete;

    // The provider is not owned.
    int32_t SetDataProvider(IDataProvider* provider);

    // Binding order is saving order, so a page binds its commit field last. Each returns -1 without a
    // data provider.
    int32_t BindControl(int32_t field, wxWindow* control, const unsigned char* skip = nullptr);
    int32_t BindRadioGroup(int32_t field, wxRadioButton* anyButton, const std::string& names,
                           const unsigned char* skip = nullptr);
    int32_t BindCommit(int32_t field);

    // Takes ownership; -1 for null.
    int32_t AddValidator(CRestrictBase* validator);
    int32_t AddRule(const TControlRule& rule);

    // Puts every bound field into its control.
    int32_t LoadAll();
    // Hands every binding to the provider in order: a control's value unless its skip flag is set, the
    // commit text for a commit. A field that fails reports itself; saving goes on.
    int32_t SaveAll();
    // Runs the validators in order; the first failure shows its error and gives -1.
    int32_t ValidateAll();
    // SaveAll only when every validator passed.
    int32_t ValidateAndSave();
    // -1 when a condition names a control of another kind; the rules after it are not applied.
    int32_t ApplyRules();

    // The control under the root with this resource name, or null (logged at debug level).
    wxWindow* FindControl(const std::string& name) const;
    // A text control's value; empty when there is none of that name.
    wxString GetControlText(const std::string& name) override;
    void SetControlLabel(const std::string& name, const wxString& label);
    wxString GetControlLabel(const std::string& name) const;
    // False when there is no text control of that name.
    bool SetMaxLength(const std::string& name, unsigned long length);
    // A check box's or radio button's state; false for any other control.
    bool IsControlChecked(const std::string& name) const;
    // A choice's selected text; empty for any other control or no selection.
    wxString GetChoiceText(const std::string& name) const;

  private:
    void Load(const TControlBinding& binding, const wxString& text);
    void Save(const TControlBinding& binding);

    wxWindow* root_;
    IUserPrompter& prompter_;
    IDataProvider* provider_ = nullptr;
    std::vector<TControlBinding> bindings_;
    std::vector<std::unique_ptr<CRestrictBase>> validators_;
    std::vector<TControlRule> rules_;
};

#endif
