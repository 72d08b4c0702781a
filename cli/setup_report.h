// What setrova-cli setup prints: the list of settable fields, the changes ("NAME: old -> new", secrets
// "(hidden)"), and the outcome as lines or one JSON object. Values are shown by their CLI words; a value
// the device chose is outside text and reaches the terminal only through TerminalText.
#ifndef SETROVA_CLI_SETUP_REPORT_H
#define SETROVA_CLI_SETUP_REPORT_H

#include <cstdint>
#include <string>
#include <vector>

#include "cli/setup_plan.h"

// --fields: one line per setting in saving order: NAME, accepted values ("text" for free text), "secret"
// or "-", and what it is.
void SetupReport_PrintFields();

// "NAME: old -> new" per change (secrets "(hidden) -> (hidden)").
void SetupReport_PrintChanges(const std::vector<SetupChange>& changes);

struct SetupOutcome {
    bool dryRun = false;
    bool applied = false;  // Apply ran and returned 0 (false as well when nothing changes)
    bool verified = false; // ... and the reload shows every setting made
    int32_t result = 0;
    std::string ip;        // where the device is now
    uint32_t httpPort = 0;
};

// The one JSON object of --json: "dry_run", "changes" [{"name", "old", "new"}], "applied", "verified",
// "result", "text", "ip", "http_port".
void SetupReport_PrintJson(const std::vector<SetupChange>& changes, const SetupOutcome& outcome);

#endif
