/* The legacy name table: how the legacy model families 1 to 4 read and write a parameter by its name.
 *
 * A parameter name (at most LEGACY_NAME_MAX characters) is split at "_" into at most LEGACY_NAME_WORDS_MAX
 * words, which are matched one after another against a fixed decision tree of known words. A match gives
 * a legacy item code (legacy_items.h says where the item lives in "config.ini") and an item index: the
 * number of an index word such as the "i3" of "server_i3_ftp_port", else 0. Words are compared as spelled.
 *
 * Nothing here allocates for the caller or touches a device; every function may be called from any
 * thread. */
#ifndef SETROVA_LEGACY_NAMES_H
#define SETROVA_LEGACY_NAMES_H

#include <stdint.h>

#include "devctl/legacy/legacy_result.h"

#ifdef __cplusplus
extern "C" {
#endif

#define LEGACY_NAME_MAX 256
#define LEGACY_NAME_WORDS_MAX 10

/* Translates `name` for a device of model `family`. Families 3 and 4 keep the NTP server and the update
 * interval elsewhere than families 1 and 2 (and every other family value): their `system_updateinterval`
 * is the item of `network_ntpenabled`. 0 with *outCode and *outIndex set; LEGACY_E_NAME_NOT_IN_TABLE for
 * a name the tree does not know, a name that is too long or has too many words; OS_E_BAD_ARGUMENT for a
 * missing pointer. */
int32_t LegacyNames_Translate(const char* name, int32_t family, int32_t* outCode, int32_t* outIndex);

/* The value a read of item `code` gives the caller when the device holds `stored`: the NTP switch that
 * families 3 and 4 read as their update interval answers YES as "3600" and NO as "0" (in any case), the
 * intervals of the date-and-time command; any other value, and every other item, as stored. The result is
 * `stored` or a static text. */
const char* LegacyNames_ValueForRead(int32_t code, const char* stored);

/* The text a write of `value` puts into an item that holds `stored` (NULL: nothing stored yet): the
 * callers write switches as "1" and "0", which an item holding a YES/NO word gets as that word in the same
 * letter case, as the device reads only its own spelling; any other value, and a write to any other item,
 * as given. The result is `value` or a static text. */
const char* LegacyNames_ValueForWrite(const char* stored, const char* value);

/* Lists the members of `group`: for every name of the legacy group list that begins with `group` followed
 * by "_", the word after it, each word once, in list order. Each member is written NUL-terminated into
 * `buffer` and an empty member (one more NUL) ends the list; *size holds the buffer's size on the way in
 * and the list's length (both NULs counted) on the way out. A group without members gives the empty list.
 * LEGACY_E_GROUP_OVERFLOW, with *size set to the length needed and the buffer untouched, when the list
 * does not fit; OS_E_BAD_ARGUMENT for a missing pointer. */
int32_t LegacyNames_ListGroup(const char* group, char* buffer, uint32_t* size);

#ifdef __cplusplus
}
#endif

#endif
