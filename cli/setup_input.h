// The settings that setrova-cli setup is asked to make: NAME=VALUE from --set and --file, secrets from
// --secret-file NAME=FILE or --secret NAME=- (standard input). Names and choice words are those of
// settings/setting_fields.h; a secret never comes from the command line or a settings file, so that it
// stands neither in the process list nor in the shell's history.
#ifndef SETROVA_CLI_SETUP_INPUT_H
#define SETROVA_CLI_SETUP_INPUT_H

#include <string>
#include <vector>

#include "settings/setting_fields.h"

// One setting to make: its table entry and the text its field takes (a choice word already turned into the
// field's own text).
struct SetupValue {
    const SettingFieldName* entry;
    std::string text;
};

class CSetupInput {
  public:
    CSetupInput() = default;
    // Secrets are wiped from memory.
    ~CSetupInput();
    CSetupInput(const CSetupInput&) = delete;
    CSetupInput& operator=(const CSetupInput&) = delete;

    // The command's own option at argv[*index], as a KeeperOwnOption: 1 when taken (*index past its value),
    // 0 when it is none of them, -1 with *error. Notes --password - too (and leaves it to the shared
    // options), because standard input gives one secret only.
    int TakeOption(int argc, char** argv, int* index, std::string* error);
    // A setting NAME=VALUE that another option stands for (`where` names it in messages).
    bool AddSetting(const std::string& assignment, const std::string& where, std::string* error) {
        return Add(assignment, false, where, error);
    }
    // Standard input for one secret: true the first time (also after --password -, which takes it), false
    // once it is taken, since it gives one secret only.
    bool ClaimStandardInput();
    // Once every option is parsed: at least one setting where `settingsRequired`, and a date and time only
    // with date_time_mode=manual, which needs the date.
    bool Complete(bool settingsRequired, std::string* error) const;
    // The text given for the setting named `cliName`, or null.
    const std::string* Find(const char* cliName) const;

    const std::vector<SetupValue>& values() const { return values_; }
    bool dryRun() const { return dryRun_; }

  private:
    bool Add(const std::string& assignment, bool secretSource, const std::string& where, std::string* error);
    bool AddSecret(const std::string& option, const std::string& assignment, std::string* error);
    bool ReadFile(const std::string& path, std::string* error);
    const SetupValue* Find(int32_t field) const;

    std::vector<SetupValue> values_;
    bool dryRun_ = false;
    bool stdinTaken_ = false;
};

#endif
