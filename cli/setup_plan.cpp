/*
 * Works out the save list once, from the named values and the settings model read before any save,
 * then answers questions over it. The constructor records every table field's current text in
 * current_ and walks the table in order, adding each named value, each other field of a group that
 * has a named field with its current text, and a commit entry with a null entry after the group's
 * last field. Saves and Text map a field through ShownBy first. Check runs rules over the planned
 * texts, and Changes and NotShownAfterReload compare the named saves with the texts before and
 * after the apply.
 */
#include "cli/setup_plan.h"

#include <cstdlib>
#include <set>

#include "settings/setting_texts.h"

namespace {

// Searches the table in order and returns null when the field has no entry. Check passes that
// result on as a refusal's entry.
const SettingFieldName* EntryOf(int32_t field) {
    size_t count = 0;
    const SettingFieldName* table = SettingFields_Table(&count);
    for (size_t i = 0; i < count; ++i) {
        if (table[i].field == field)
            return &table[i];
    }
    return nullptr;
}

// The fields that only show another field's value: a confirmation shows what it confirms, an RTCP port
// follows its RTP port.
int32_t ShownBy(int32_t field) {
    switch (field) {
    case kFieldConfirmPassword:
        return kFieldRootPassword;
    case kFieldDdnsKeyConfirm:
        return kFieldDdnsKey;
    case kFieldRtcpVideoPort:
        return kFieldRtpVideoPort;
    case kFieldRtcpAudioPort:
        return kFieldRtpAudioPort;
    // Any other field stands for itself, so callers may pass any field.
    default:
        return field;
    }
}

// The date-time mode, the date and the time are left out of the comparison after the reload.
bool NotReportedBack(int32_t field) {
    return field == kFieldDateTimeMode || field == kFieldDate || field == kFieldTime;
}

} // namespace

CSetupPlan::CSetupPlan(const std::vector<SetupValue>& values, IDataProvider& current) {
    size_t count = 0;
    const SettingFieldName* table = SettingFields_Table(&count);
    // A field named twice keeps its last value, since the map assignment overwrites. kNoCommit
    // never enters namedGroups, so a field outside any group never pulls in other fields.
    std::map<int32_t, const SetupValue*> named;
    std::set<int32_t> namedGroups;
    for (const SetupValue& value : values) {
        named[value.entry->field] = &value;
        if (value.entry->commitField != kNoCommit)
            namedGroups.insert(value.entry->commitField);
    }
    for (size_t i = 0; i < count; ++i) {
        const SettingFieldName& entry = table[i];
        current_[entry.field] = current.GetField(entry.field);
        const auto given = named.find(entry.field);
        const bool inNamedGroup = namedGroups.count(entry.commitField) != 0;
        // A named field saves the user's text. An unnamed field of a named group saves its current
        // text back, marked not named.
        if (given != named.end())
            saves_.push_back({entry.field, given->second->text, &entry, true});
        else if (inNamedGroup)
            saves_.push_back({entry.field, current_[entry.field], &entry, false});
        // The commit follows the group's last field.
        const bool groupEnds = i + 1 == count || table[i + 1].commitField != entry.commitField;
        // One commit follows a group only if the group's fields stand next to each other in the
        // table. For example, with fields A and B of commit C followed by field D, the commit is
        // added after B.
        if (inNamedGroup && groupEnds)
            saves_.push_back({entry.commitField, setting_texts::kBatchSaving, nullptr, false});
    }
}

// Commit entries never count as saves. A confirmation is answered by whether its password is
// saved.
bool CSetupPlan::Saves(int32_t field) const {
    const int32_t shown = ShownBy(field);
    for (const SetupSave& save : saves_) {
        if (save.entry != nullptr && save.field == shown)
            return true;
    }
    return false;
}

std::string CSetupPlan::Text(int32_t field) const {
    const int32_t shown = ShownBy(field);
    std::string text;
    // If a field is saved more than once, the last save wins.
    for (const SetupSave& save : saves_) {
        if (save.entry != nullptr && save.field == shown)
            text = save.text;
    }
    // A field the plan does not save keeps its current text. That text is empty only for a field
    // outside the table, because current_ holds every table field.
    if (!Saves(shown)) {
        const auto current = current_.find(shown);
        text = current != current_.end() ? current->second : std::string();
    }
    // An RTCP port is its RTP port plus one. For example, an RTP text of "5004" gives "5005", and
    // text that is not a number parses as 0 and gives "1".
    if (shown != field && (field == kFieldRtcpVideoPort || field == kFieldRtcpAudioPort))
        return std::to_string(std::strtol(text.c_str(), nullptr, 10) + 1);
    return text;
}

std::vector<SetupRefusal> CSetupPlan::Check(const std::vector<FieldRule>& rules) const {
    // The rules read the texts the fields will have after the save, not the loaded ones.
    const FieldTextLookup text = [this](int32_t field) { return Text(field); };
    std::vector<SetupRefusal> refusals;
    std::set<int32_t> refused;
    for (const FieldRule& rule : rules) {
        // A negative otherField means the rule names no second field.
        const bool concerned = Saves(rule.field) || (rule.otherField >= 0 && Saves(rule.otherField));
        const bool pageStateOnly =
            rule.skip == FieldCheckSkip::kDhcpChosen || rule.skip == FieldCheckSkip::kUpnpAutoChosen;
        // Only the first failing rule of a field is reported, because later rules for a refused
        // field are passed over. The DHCP and UPnP page states never skip a rule.
        if (!concerned || refused.count(rule.field) || (!pageStateOnly && FieldRule_Skipped(rule, text)))
            continue;
        if (FieldRule_Passes(rule, text))
            continue;
        refused.insert(rule.field);
        refusals.push_back({EntryOf(rule.field), rule.caption, FieldRule_Message(rule, text)});
    }
    return refusals;
}

std::vector<SetupChange> CSetupPlan::Changes() const {
    std::vector<SetupChange> changes;
    for (const SetupSave& save : saves_) {
        // A group's commit and the fields it saves back unchanged are no changes (and a commit has no text).
        if (!save.named)
            continue;
        // at() finds every named save, since each named field comes from the table and current_
        // holds every table field.
        const std::string& before = current_.at(save.field);
        if (save.text != before)
            changes.push_back({save.entry, before, save.text});
    }
    return changes;
}

std::vector<SetupChange> CSetupPlan::NotShownAfterReload(IDataProvider& reloaded) const {
    std::vector<SetupChange> missing;
    for (const SetupSave& save : saves_) {
        if (!save.named || NotReportedBack(save.field))
            continue;
        // Any named field whose reloaded text differs is listed, with the reloaded text as its
        // "before".
        const std::string shown = reloaded.GetField(save.field);
        if (shown != save.text)
            missing.push_back({save.entry, shown, save.text});
    }
    return missing;
}

std::string SetupSave_Label(const SetupSave& save) {
    if (save.entry != nullptr)
        return save.entry->cliName;
    // Any commit field other than these two gets the wireless label.
    switch (save.field) {
    case kFieldDateTimeCommit:
        return "the date and time";
    case kFieldDdnsCommit:
        return "the DDNS settings";
    default:
        return "the wireless settings";
    }
}
