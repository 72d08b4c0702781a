/*
 * Splits a LIST reply into lines at each CR or LF and turns each line into a name and a folder
 * flag. Every acceptable entry is counted, but only the first keepAtMost are kept.
 */
#include "ftp/ftp_listing.h"

#include <string.h>

namespace {

const char kLinkArrow[] = " -> ";

// The entry of one line without its line end; false for a line that names nothing to remove.
bool EntryOf(const char* line, size_t length, FtpListingEntry* entry) {
    if (length == 0)
        return false;
    const std::string text(line, length);
    // For "lnk -> target" only the text before the arrow is used, so the name is the link's.
    const size_t arrow = text.find(kLinkArrow);
    const std::string named = arrow == std::string::npos ? text : text.substr(0, arrow);
    // A trailing dot covers "." and "..", and it also skips every other name that ends in a dot.
    if (named.empty() || named.back() == '.')
        return false;
    const size_t blank = named.rfind(' ');
    // The name is the text after the last blank: "drwx 2 root 4096 logs" gives "logs".
    const std::string name = blank == std::string::npos ? named : named.substr(blank + 1);
    if (!FtpListing_IsPlainName(name.data(), name.size()))
        return false;
    entry->name = name;
    entry->folder = line[0] == 'd';
    return true;
}

} // namespace

bool FtpListing_IsPlainName(const char* name, size_t length) {
    if (length == 0 || (length == 1 && name[0] == '.') || (length == 2 && name[0] == '.' && name[1] == '.'))
        return false;
    for (size_t i = 0; i < length; ++i) {
        const char c = name[i];
        if (c == '/' || c == '\r' || c == '\n' || c == '\0')
            return false;
    }
    return true;
}

FtpListing FtpListing_Parse(const char* text, size_t length, size_t keepAtMost) {
    FtpListing listing;
    size_t start = 0;
    while (start < length) {
        size_t end = start;
        while (end < length && text[end] != '\r' && text[end] != '\n')
            ++end;
        FtpListingEntry entry;
        if (EntryOf(text + start, end - start, &entry)) {
            ++listing.acceptable;
            if (listing.kept.size() < keepAtMost)
                listing.kept.push_back(std::move(entry));
        }
        // A CRLF pair leaves an empty line between CR and LF, which EntryOf rejects because its
        // length is 0.
        start = end + 1;
    }
    return listing;
}
