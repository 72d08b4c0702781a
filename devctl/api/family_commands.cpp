/*
 * Holds the per-family commands as one constant table and turns a row's patterns into URLs:
 * FamilyCommands_ForFamily picks a row by family, FamilyCommands_Compose fills a pattern's "%s"
 * places, and FamilyCommands_DateTimeUrl chooses among a row's date-and-time patterns before
 * composing.
 */
#include "devctl/api/family_commands.h"

#include <string.h>

#include "devctl/api/server_result.h"

namespace {

// Families 3 and 4 take date and time through one setup form; the others through parameters, where "auto"
// means an update interval of an hour.
constexpr FamilyDateTimeCommands kSetupDateTime = {
    "/setup/system.cgi?method=auto",
    0,
    "/setup/system.cgi?method=keep",
    "/setup/system.cgi?method=manu&date=%s&time=%s",
    1,
};
constexpr FamilyDateTimeCommands kParameterDateTime = {
    "/cgi-bin/admin/setparam.cgi?system_date=%s&system_time=%s&system_updateinterval=3600", 1, nullptr,
    "/cgi-bin/admin/setparam.cgi?system_date=%s&system_time=%s&system_updateinterval=0",    0,
};

// Rows are searched in order and the first whose families hold the number wins; the -1 in the last
// row sends SERVER_FAMILY_UNKNOWN_LEGACY there too.
const FamilyCommandSet kCommandSets[] = {
    {{3, 3},
     {"/setup/reset.cgi", 0, 0},
     {"/setup/security.cgi?rootpass=%s", 1, 0},
     nullptr,
     {"/setup/restore.cgi", 0, 0},
     kSetupDateTime},
    {{4, 4},
     {"/cgi-bin/reset.cgi", 0, 0},
     {nullptr, 0, 0},
     "security_user_i0_pass",
     {"/cgi-bin/factory.cgi?restart=go", 1, 0},
     kSetupDateTime},
    {{1, 2},
     {"/cgi-bin/admin/setparam.cgi?system_reset=1", 0, 0},
     {"/cgi-bin/admin/setparam.cgi?security.userpass.0=%s", 0, 0},
     nullptr,
     {"/cgi-bin/admin/setparam.cgi?system_restore=1", 0, 1},
     kParameterDateTime},
    // The parameter interface's set, also used for a legacy model that fits no rule.
    {{0, -1},
     {"/cgi-bin/admin/setparam.cgi?system_reset=1", 0, 0},
     {"/cgi-bin/admin/setparam.cgi?security_user_i0_pass=%s", 0, 0},
     nullptr,
     {"/cgi-bin/admin/setparam.cgi?system_restore=1", 0, 1},
     kParameterDateTime},
};
// Index of the {0, -1} row, the fallback of FamilyCommands_ForFamily; it must stay in step with
// the table's order.
constexpr size_t kParameterSetRow = 3;

bool IsSpecial(const char* text, const char* special) {
    return strcmp(text, special) == 0;
}

bool ChangesUrlStructure(const char* text) {
    return strpbrk(text, "\r\n&?#= ") != nullptr;
}

} // namespace

const FamilyCommandSet* FamilyCommands_ForFamily(int32_t family) {
    for (const FamilyCommandSet& set : kCommandSets) {
        if (set.families[0] == family || set.families[1] == family)
            return &set;
    }
    return &kCommandSets[kParameterSetRow];
}

int32_t FamilyCommands_Compose(const char* pattern, const char* const* args, size_t argCount, char* out,
                               size_t size) {
    if (!pattern || !out || size == 0)
        return SERVER_E_BAD_ARGUMENT;
    size_t length = 0;
    size_t nextArg = 0;
    auto append = [&](const char* text, size_t count) {
        // Keeps one byte free for the terminator: with size 8, seven bytes fit, and an eighth
        // fails the whole compose.
        if (length + count >= size)
            return false;
        memcpy(out + length, text, count);
        length += count;
        return true;
    };
    for (const char* p = pattern; *p;) {
        bool fits;
        // Only "%s" is a place; any other "%" is copied as it is.
        if (p[0] == '%' && p[1] == 's') {
            // A missing or null argument fills the place with nothing, yet the next place still
            // takes the next argument.
            const char* arg = nextArg < argCount && args[nextArg] ? args[nextArg] : "";
            ++nextArg;
            fits = append(arg, strlen(arg));
            p += 2;
        } else {
            fits = append(p, 1);
            ++p;
        }
        if (!fits) {
            out[0] = '\0';
            return SERVER_E_BAD_ARGUMENT;
        }
    }
    out[length] = '\0';
    return SERVER_OK;
}

int32_t FamilyCommands_DateTimeUrl(const FamilyCommandSet* set, const char* date, const char* time, char* out,
                                   size_t size) {
    if (!set || !date || !time || ChangesUrlStructure(date) || ChangesUrlStructure(time))
        return SERVER_E_BAD_ARGUMENT;
    const FamilyDateTimeCommands& commands = set->dateTime;
    const bool dateAuto = IsSpecial(date, "auto");
    const bool timeAuto = IsSpecial(time, "auto");
    const char* pattern = commands.manual;
    // With the setup rows autoNeedsBoth is 0, so date "auto" and time "12:00" give method=auto;
    // the parameter rows need both to be "auto", so the same pair takes the manual pattern with
    // "auto" as the date.
    if (commands.autoNeedsBoth ? (dateAuto && timeAuto) : (dateAuto || timeAuto))
        pattern = commands.whenAuto;
    else if (commands.whenKeep && (IsSpecial(date, "keep") || IsSpecial(time, "keep")))
        pattern = commands.whenKeep;
    const char* args[] = {date, time};
    return FamilyCommands_Compose(pattern, args, 2, out, size);
}
