/* The commands that differ between model families (reset, root password, factory restore, date and time),
 * kept as one table of data: one row per group of families, one entry per operation. */
#ifndef SETROVA_FAMILY_COMMANDS_H
#define SETROVA_FAMILY_COMMANDS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One command: a URL pattern whose "%s" places take the operation's texts in order. */
typedef struct FamilyCommand {
    const char* pattern;
    int post;                /* sent as a POST of the query */
    int peerClosedIsSuccess; /* the device may close without a reply as it goes down: that is success */
} FamilyCommand;

/* Date and time: "auto" and "keep" are special texts. */
typedef struct FamilyDateTimeCommands {
    const char* whenAuto; /* pattern used when the date or the time is "auto" (both, with autoNeedsBoth) */
    int autoNeedsBoth;
    const char* whenKeep; /* pattern used when the date or the time is "keep"; NULL: the manual one */
    const char* manual;   /* takes the date, then the time */
    int post;
} FamilyDateTimeCommands;

typedef struct FamilyCommandSet {
    int32_t families[2]; /* the families the row serves (the same one twice for a single family) */
    FamilyCommand reset;
    FamilyCommand password;        /* takes the escaped password; unused when passwordParameter is set */
    const char* passwordParameter; /* set this parameter (it must exist) and update, instead of a URL */
    FamilyCommand restore;
    FamilyDateTimeCommands dateTime;
} FamilyCommandSet;

/* The row for a family; families outside 1 to 4 use the parameter interface's commands. Never NULL. */
const FamilyCommandSet* FamilyCommands_ForFamily(int32_t family);

/* Writes `pattern` into out with its "%s" places filled by args in order (a place without an argument
 * stays empty). 0x80000003 when the result does not fit `size` bytes. */
int32_t FamilyCommands_Compose(const char* pattern, const char* const* args, size_t argCount, char* out,
                               size_t size);

/* The date-and-time URL of a row. The texts go into the URL as they are, so a text that could change the
 * URL's structure (CR, LF, "&", "?", "#", "=", space) is refused with 0x80000003: a date or a time is
 * digits and separators, or "auto" or "keep". */
int32_t FamilyCommands_DateTimeUrl(const FamilyCommandSet* set, const char* date, const char* time, char* out,
                                   size_t size);

#ifdef __cplusplus
}
#endif

#endif
