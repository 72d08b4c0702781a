/*
 * Collects the settings of a setup command from --set, --file, --secret-file and --secret.
 * TakeOption is the command's own-option parser within ParseKeeperArguments, and each source goes
 * through Add, which checks the name against the setting field table, its secrecy and duplicates,
 * then stores the converted text in values_. Complete checks the rules between fields once all
 * arguments are parsed, and the destructor overwrites secret texts.
 */
#include "cli/setup_input.h"

#include <cstdio>
#include <ctime>
#include <fstream>

#include "cli/device_session.h"
#include "settings/setting_texts.h"

namespace {

// "YYYY/MM/DD" naming a day of the calendar: what the wizard's date picker gives.
bool IsCalendarDate(const std::string& text) {
    int year = 0, month = 0, day = 0;
    char end = 0;
    // The length of 10 and a count of exactly 3 (the %c matched nothing) rule out text after the
    // day.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d/%2d/%2d%c", &year, &month, &day, &end) != 3)
        return false;
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = 12;
    std::tm normalised = date;
    // timegm normalises its argument in place. An impossible day or month rolls over, for example
    // day 30 of month 2 becomes a day of month 3, and the comparison below then fails.
    if (timegm(&normalised) == -1)
        return false;
    return normalised.tm_year == date.tm_year && normalised.tm_mon == date.tm_mon &&
           normalised.tm_mday == date.tm_mday;
}

// Trims only spaces and tabs; an all-blank text gives an empty string.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

CSetupInput::~CSetupInput() {
    for (SetupValue& value : values_) {
        // Add stores only entries it found, so entry is never null here; the text keeps its length
        // and gets NUL bytes.
        if (value.entry->secret)
            value.text.assign(value.text.size(), '\0');
    }
}

int CSetupInput::TakeOption(int argc, char** argv, int* index, std::string* error) {
    const std::string name = argv[*index];
    if (name == "--dry-run") {
        dryRun_ = true;
        return 1;
    }
    if (name == "--password") { // the device's login password, parsed by the shared options
        // Records that --password - will read standard input, so a later --secret NAME=- is
        // refused. It returns 0 so the shared parser still takes the option.
        stdinTaken_ = stdinTaken_ || (*index + 1 < argc && std::string(argv[*index + 1]) == "-");
        return 0;
    }
    if (name != "--set" && name != "--file" && name != "--secret-file" && name != "--secret")
        return 0;
    if (*index + 1 >= argc) {
        *error = name + " needs a value";
        return -1;
    }
    // Moves *index past the value, as the 1 returned then requires.
    const std::string value = argv[++*index];
    bool taken = false;
    if (name == "--set")
        taken = Add(value, false, "--set", error);
    else if (name == "--file")
        taken = ReadFile(value, error);
    else
        taken = AddSecret(name, value, error);
    return taken ? 1 : -1;
}

bool CSetupInput::Add(const std::string& assignment, bool secretSource, const std::string& where,
                      std::string* error) {
    // The split is at the first '=', so a value may itself hold '='. "name=a=b" gives the name
    // "name" and the value "a=b". Only the name is trimmed.
    const size_t equals = assignment.find('=');
    const std::string name = Trimmed(assignment.substr(0, equals));
    if (equals == std::string::npos || name.empty()) {
        *error = where + " takes NAME=VALUE";
        return false;
    }
    const SettingFieldName* entry = SettingFields_Find(name);
    if (entry == nullptr) {
        *error = where + ": no setting is named \"" + name + "\" (setrova-cli setup --fields lists them)";
        return false;
    }
    // A secret field must come from a secret source, and a plain one must not.
    if (entry->secret != secretSource) {
        // The value is not repeated: it may be the secret itself.
        *error = entry->secret ? name + " is a secret: give it with --secret-file " + name + "=FILE or --secret " +
                                     name + "=-"
                               : name + " is no secret: give it with --set or --file";
        return false;
    }
    // Duplicates are found by field across every source, so a name in both --file and --set is
    // rejected.
    if (Find(entry->field) != nullptr) {
        *error = name + " is named more than once";
        return false;
    }
    SetupValue value{entry, std::string()};
    if (!SettingFields_FieldText(*entry, assignment.substr(equals + 1), &value.text)) {
        *error = where + ": " + name + " takes one of " + SettingFields_ValueList(*entry);
        return false;
    }
    values_.push_back(std::move(value));
    return true;
}

bool CSetupInput::AddSecret(const std::string& option, const std::string& assignment, std::string* error) {
    const size_t equals = assignment.find('=');
    if (equals == std::string::npos) {
        *error = option + (option == "--secret" ? " takes NAME=-" : " takes NAME=FILE");
        return false;
    }
    // The name is left untrimmed here; Add trims it when it splits again.
    const std::string name = assignment.substr(0, equals);
    const std::string source = assignment.substr(equals + 1);
    std::string secret;
    bool read = false;
    if (option == "--secret-file") {
        read = ReadSecretFile(option.c_str(), source.c_str(), &secret, error);
    } else if (source != "-") {
        *error = "--secret takes only NAME=- (standard input); use --secret-file NAME=FILE for a file";
    } else if (!ClaimStandardInput()) {
        *error = "standard input gives one secret only; use --secret-file NAME=FILE for the others";
    } else {
        read = ReadSecretFromStdin(option.c_str(), (name + ": ").c_str(), &secret, error);
    }
    // Add splits again at the first '=', which is where `name` ended, so a secret containing '='
    // stays whole. The local copy is overwritten whether or not the Add succeeded.
    const bool added = read && Add(name + "=" + secret, true, option, error);
    secret.assign(secret.size(), '\0');
    return added;
}

// Lets standard input serve one secret at most; the first claim wins.
bool CSetupInput::ClaimStandardInput() {
    if (stdinTaken_)
        return false;
    stdinTaken_ = true;
    return true;
}

bool CSetupInput::ReadFile(const std::string& path, std::string* error) {
    std::ifstream file(path);
    if (!file) {
        *error = "--file " + path + ": cannot be read";
        return false;
    }
    std::string line;
    // Lines are counted from 1, and a trailing CR from CRLF files is dropped. Blank lines and
    // lines starting with '#' after the blanks are skipped.
    for (unsigned number = 1; std::getline(file, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string content = Trimmed(line);
        if (content.empty() || content[0] == '#')
            continue;
        // The untrimmed line is passed, so spaces after '=' stay part of the value. The first bad
        // line stops the reading, with its number in the error.
        if (!Add(line, false, "--file " + path + " line " + std::to_string(number), error))
            return false;
    }
    return true;
}

const SetupValue* CSetupInput::Find(int32_t field) const {
    for (const SetupValue& value : values_) {
        if (value.entry->field == field)
            return &value;
    }
    return nullptr;
}

// Null both for a name the field table lacks and for a setting not given.
const std::string* CSetupInput::Find(const char* cliName) const {
    const SettingFieldName* entry = SettingFields_Find(cliName);
    const SetupValue* value = entry != nullptr ? Find(entry->field) : nullptr;
    return value != nullptr ? &value->text : nullptr;
}

bool CSetupInput::Complete(bool settingsRequired, std::string* error) const {
    // With settingsRequired false, no settings at all is accepted.
    if (settingsRequired && values_.empty()) {
        *error = "name at least one setting with --set, --file, --secret-file or --secret";
        return false;
    }
    const SetupValue* mode = Find(kFieldDateTimeMode);
    const bool manual = mode != nullptr && mode->text == setting_texts::kDateTimeManual;
    const SetupValue* date = Find(kFieldDate);
    // A date or a time without date_time_mode=manual is refused.
    if (!manual && (date != nullptr || Find(kFieldTime) != nullptr)) {
        *error = "date and time are set only together with date_time_mode=manual";
        return false;
    }
    // Manual mode needs a valid date; the time may be left out.
    if (manual && (date == nullptr || !IsCalendarDate(date->text))) {
        *error = "date_time_mode=manual needs the date as YYYY/MM/DD";
        return false;
    }
    return true;
}
