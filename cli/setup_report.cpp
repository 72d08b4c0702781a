/*
 * Prints the setup command's output on standard output: the settable fields, the changes and the
 * JSON outcome. Shown turns a field text into its CLI word, or into the hidden marker for a secret
 * field. The change lines pass that through TerminalText, while the JSON object quotes it with
 * JsonString.
 */
#include "cli/setup_report.h"

#include <cstdio>

#include "cli/json_text.h"
#include "cli/keeper_session.h"
#include "cli/terminal_text.h"

namespace {

constexpr char kHidden[] = "(hidden)";

// A field with no value list takes free text. Any other field lists its accepted words.
std::string Accepted(const SettingFieldName& entry) {
    return entry.valueCount == 0 ? "text" : SettingFields_ValueList(entry);
}

// A secret field is hidden whatever its text, so both its old and new values print as the marker.
std::string Shown(const SetupChange& change, const std::string& fieldText) {
    return change.entry->secret ? kHidden : SettingFields_CliValue(*change.entry, fieldText);
}

} // namespace

void SetupReport_PrintFields() {
    size_t count = 0;
    const SettingFieldName* table = SettingFields_Table(&count);
    for (size_t i = 0; i < count; ++i) {
        const SettingFieldName& entry = table[i];
        // The columns are padded to 24, 32 and 6 characters. Longer text is not cut off and pushes
        // the following columns right.
        std::printf("%-24s %-32s %-6s %s\n", entry.cliName, Accepted(entry).c_str(),
                    entry.secret ? "secret" : "-", entry.description);
    }
}

void SetupReport_PrintChanges(const std::vector<SetupChange>& changes) {
    for (const SetupChange& change : changes)
        std::printf("%s: %s -> %s\n", change.entry->cliName, TerminalText(Shown(change, change.before)).c_str(),
                    TerminalText(Shown(change, change.after)).c_str());
}

void SetupReport_PrintJson(const std::vector<SetupChange>& changes, const SetupOutcome& outcome) {
    std::string list;
    for (const SetupChange& change : changes) {
        // A separator is added before every element except the first.
        list += list.empty() ? "" : ", ";
        list += "{\"name\": " + JsonString(change.entry->cliName) + ", \"old\": " +
                JsonString(Shown(change, change.before)) + ", \"new\": " + JsonString(Shown(change, change.after)) +
                "}";
    }
    // Where the device is, unless the apply lost it.
    const bool reachable = outcome.result == 0;
    // The result members come straight from KeeperResultJson's text, inserted between "verified"
    // and "ip". The to_string temporary lives until the end of the printf call, so its c_str stays
    // valid.
    std::printf("{\"dry_run\": %s, \"changes\": [%s], \"applied\": %s, \"verified\": %s, %s, \"ip\": %s, "
                "\"http_port\": %s}\n",
                JsonBool(outcome.dryRun), list.c_str(), JsonBool(outcome.applied), JsonBool(outcome.verified),
                KeeperResultJson(outcome.result).c_str(), reachable ? JsonString(outcome.ip).c_str() : "null",
                reachable ? std::to_string(outcome.httpPort).c_str() : "null");
}
