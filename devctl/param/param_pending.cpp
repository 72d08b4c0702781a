/*
 * Keeps the changes waiting for an update as one string of items name=value&, and splits that
 * string into requests. Put builds an item through PrepareItem, which escapes the value and checks
 * it against the item and pending limits. Put then removes any earlier item of the same name and
 * appends the new one, so a changed parameter moves to the end. NextQuery copies as many leading
 * items as fit one request, and RemoveSent drops those items after the request succeeds. ItemAt,
 * FindItem and RemoveItem all work on spans of the same text.
 */
#include "devctl/param/param_pending.h"

#include <cstring>

#include "base/os_result.h"
#include "devctl/adapter/param_escape.h"
#include "devctl/param/param_name.h"
#include "devctl/param/param_result.h"

namespace {

const size_t kSuffixLength = sizeof(PARAM_UPDATE_SUFFIX) - 1;

// One item, name=value&, as a span of the pending text.
struct Item {
    size_t begin;
    size_t length;
};

// The item starting at `at`: up to and including the next "&" (escaped values hold no raw "&").
Item ItemAt(const char* text, size_t length, size_t at) {
    // When no "&" follows, the item runs to the end of the text.
    const void* amp = std::memchr(text + at, '&', length - at);
    const size_t end =
        amp != nullptr ? static_cast<size_t>(static_cast<const char*>(amp) - text) + 1 : length;
    return Item{at, end - at};
}

bool FindItem(const ParamPending* pending, const char* item, size_t itemLength, size_t nameLength,
              Item* found) {
    for (size_t at = 0; at < pending->length;) {
        const Item current = ItemAt(pending->text, pending->length, at);
        // An item has the same name only when its first nameLength characters match and are
        // followed directly by "="; "port" therefore does not match "port_x=1&", whose fifth
        // character is "_".
        const bool sameName = current.length > nameLength && pending->text[at + nameLength] == '=' &&
                              std::memcmp(pending->text + at, item, nameLength) == 0;
        // An itemLength of 0 matches by name alone, as Put needs; otherwise the whole item, value
        // included, must match, as RemoveSent needs.
        if (sameName && (itemLength == 0 || (current.length == itemLength &&
                                             std::memcmp(pending->text + at, item, itemLength) == 0))) {
            *found = current;
            return true;
        }
        at += current.length;
    }
    return false;
}

void RemoveItem(ParamPending* pending, Item item) {
    std::memmove(pending->text + item.begin, pending->text + item.begin + item.length,
                 pending->length - item.begin - item.length + 1);
    pending->length -= static_cast<uint32_t>(item.length);
}

// Builds name=escaped& into item (PARAM_ITEM_MAX + 1 bytes) and reports how much of the pending query an
// earlier item of the same name occupies.
int32_t PrepareItem(const ParamPending* pending, const char* fullName, const char* value, char* item,
                    size_t* outItemLength, size_t* outReplacedLength) {
    if (pending == nullptr || fullName == nullptr || value == nullptr)
        return OS_E_BAD_ARGUMENT;
    const size_t nameLength = strnlen(fullName, PARAM_NAME_MAX + 1);
    // nameLength + 2 makes room for the "=" and the "&" around even an empty value.
    if (nameLength > PARAM_NAME_MAX || nameLength + 2 > PARAM_ITEM_MAX)
        return OS_E_BAD_ARGUMENT;
    std::memcpy(item, fullName, nameLength);
    item[nameLength] = '=';
    size_t escapedLength = 0;
    // Room for the escaped value and the closing "&" within the longest item a single request can carry.
    const int32_t result =
        ParamEscape_Value(value, item + nameLength + 1, PARAM_ITEM_MAX - nameLength - 1, &escapedLength);
    if (result != PARAM_OK)
        return result;
    const size_t itemLength = nameLength + 1 + escapedLength + 1;
    item[itemLength - 1] = '&';
    item[itemLength] = '\0';
    Item replaced{0, 0};
    // When no earlier item exists, replaced stays {0, 0}. Otherwise its length is subtracted
    // because Put removes it first: pending 4000, an old item of 50 and a new one of 140 give
    // 4090, which is within 4096.
    FindItem(pending, item, 0, nameLength, &replaced);
    if (pending->length - replaced.length + itemLength > PARAM_PENDING_MAX)
        return OS_E_BAD_ARGUMENT;
    *outItemLength = itemLength;
    *outReplacedLength = replaced.length;
    return PARAM_OK;
}

} // namespace

void ParamPending_Clear(ParamPending* pending) {
    pending->length = 0;
    pending->text[0] = '\0';
}

int32_t ParamPending_Check(const ParamPending* pending, const char* fullName, const char* value) {
    char item[PARAM_ITEM_MAX + 1];
    size_t itemLength = 0;
    size_t replacedLength = 0;
    return PrepareItem(pending, fullName, value, item, &itemLength, &replacedLength);
}

int32_t ParamPending_Put(ParamPending* pending, const char* fullName, const char* value) {
    char item[PARAM_ITEM_MAX + 1];
    size_t itemLength = 0;
    size_t replacedLength = 0;
    const int32_t result = PrepareItem(pending, fullName, value, item, &itemLength, &replacedLength);
    if (result != PARAM_OK)
        return result;
    // This is the same fullName that PrepareItem measured, so this length matches the name inside
    // item.
    const size_t nameLength = std::strlen(fullName);
    Item replaced;
    if (FindItem(pending, item, 0, nameLength, &replaced))
        RemoveItem(pending, replaced);
    std::memcpy(pending->text + pending->length, item, itemLength + 1);
    pending->length += static_cast<uint32_t>(itemLength);
    return PARAM_OK;
}

int32_t ParamPending_NextQuery(const ParamPending* pending, char* query, size_t querySize,
                               uint32_t* outItemsLength, int* outLast) {
    if (pending == nullptr || query == nullptr || querySize < PARAM_QUERY_MAX + 1 ||
        outItemsLength == nullptr || outLast == nullptr)
        return OS_E_BAD_ARGUMENT;
    // The query holds PARAM_QUERY_MAX characters in all and the first is "?", which leaves 1023
    // for the items and the suffix.
    const size_t room = PARAM_QUERY_MAX - 1;
    size_t taken = 0;
    size_t lastItemLength = 0;
    while (taken < pending->length) {
        const Item item = ItemAt(pending->text, pending->length, taken);
        // Items are taken whole and in order; the first one that does not fit ends the request.
        if (taken + item.length > room)
            break;
        taken += item.length;
        lastItemLength = item.length;
    }
    // Every remaining item fits, but the reset command must fit too: otherwise the last item waits for a
    // request of its own, which the set-time limit on an item's length guarantees it fits.
    bool last = taken == pending->length;
    if (last && taken + kSuffixLength > room) {
        // For example, 1010 characters of items that are all pending, plus the 15-character
        // suffix, exceed 1023. The last item, say 40 characters, is held back, so this request
        // carries 970 characters and no suffix, and the next request carries that item and the
        // suffix.
        taken -= lastItemLength;
        last = false;
    }
    if (taken == 0 && !last)
        return OS_E_BAD_ARGUMENT; // an item longer than any request; Put never queues one
    query[0] = '?';
    std::memcpy(query + 1, pending->text, taken);
    size_t length = 1 + taken;
    if (last) {
        std::memcpy(query + length, PARAM_UPDATE_SUFFIX, kSuffixLength);
        length += kSuffixLength;
    }
    query[length] = '\0';
    *outItemsLength = static_cast<uint32_t>(taken);
    *outLast = last ? 1 : 0;
    return PARAM_OK;
}

// Walks the sent items one by one. An item set again meanwhile no longer matches in full, so it
// stays pending.
void ParamPending_RemoveSent(ParamPending* pending, const char* items, size_t itemsLength) {
    for (size_t at = 0; at < itemsLength;) {
        const Item sent = ItemAt(items, itemsLength, at);
        // A sent item without "=" has no name to look up and is skipped.
        const void* equals = std::memchr(items + at, '=', sent.length);
        Item found;
        if (equals != nullptr &&
            FindItem(pending, items + at, sent.length,
                     static_cast<size_t>(static_cast<const char*>(equals) - (items + at)), &found))
            RemoveItem(pending, found);
        at += sent.length;
    }
}
