// What setrova-cli setup saves through the settings model, worked out before anything is saved: the named
// settings in the table's order (which is the saving order) and, for a staged group (date and time, DDNS,
// wireless) of which any field is named, the group's other fields with their current values, then the
// group's commit. A commit hands the whole staged group to the keeper and the staged values start empty, so
// the fields not named must be saved back unchanged. The plan checks the texts about to be saved with the
// wizard's rules, lists the changes, and compares the device's values after the apply.
#ifndef SETROVA_CLI_SETUP_PLAN_H
#define SETROVA_CLI_SETUP_PLAN_H

#include <map>
#include <string>
#include <vector>

#include "cli/setup_input.h"
#include "settings/data_provider.h"
#include "settings/field_rules.h"

struct SetupSave {
    int32_t field;
    std::string text;
    const SettingFieldName* entry; // null for a commit
    bool named;                    // given by the user, not loaded
};

struct SetupRefusal {
    const SettingFieldName* entry;
    std::string caption;
    std::string message;
};

struct SetupChange {
    const SettingFieldName* entry;
    std::string before; // field texts
    std::string after;
};

class CSetupPlan {
  public:
    // `current`: the settings model over the loaded keeper; its texts are read here, before any save.
    CSetupPlan(const std::vector<SetupValue>& values, IDataProvider& current);

    const std::vector<SetupSave>& saves() const { return saves_; }

    // The first failing rule of every field the plan saves, in the rules' order. A rule is run when it
    // concerns a saved field; the DHCP and UPnP page states do not skip it (the named value is saved
    // whatever they say), the DDNS and encryption states do (the keeper then ignores the value).
    std::vector<SetupRefusal> Check(const std::vector<FieldRule>& rules) const;
    // The named settings whose text differs from the current one.
    std::vector<SetupChange> Changes() const;
    // The named settings that `reloaded` (the settings model over the keeper after the apply) does not show
    // as set. The date and time are left out: the device does not report them back.
    std::vector<SetupChange> NotShownAfterReload(IDataProvider& reloaded) const;

  private:
    // The text a field will have once the plan is saved.
    std::string Text(int32_t field) const;
    bool Saves(int32_t field) const;

    std::map<int32_t, std::string> current_;
    std::vector<SetupSave> saves_;
};

// The label of a save in messages: the CLI name, or the staged group of a commit.
std::string SetupSave_Label(const SetupSave& save);

#endif
