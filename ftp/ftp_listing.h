// Reading a LIST reply for a recursive remove. Each line is one entry: a folder when the line begins with
// "d", its name the text after the line's last blank (for a link "name -> target", the name before the
// arrow, so the link itself is removed and its target left alone). Lines whose name ends with "." (the
// entries "." and "..", and any name ending in a dot) are skipped, and so is every name that could change
// what the DELE, CWD or RMD carrying it does: one holding "/" or NUL.
#ifndef SETROVA_FTP_LISTING_H
#define SETROVA_FTP_LISTING_H

#include <stddef.h>

#include <string>
#include <vector>

struct FtpListingEntry {
    std::string name;
    bool folder;
};

struct FtpListing {
    std::vector<FtpListingEntry> kept; // the first keepAtMost acceptable entries, in listing order
    size_t acceptable = 0;             // acceptable entries in the whole listing
};

FtpListing FtpListing_Parse(const char* text, size_t length, size_t keepAtMost);

// A name that may be sent as one folder or file of the current folder: not empty, not "." or "..", and
// without "/", CR, LF or NUL.
bool FtpListing_IsPlainName(const char* name, size_t length);

#endif
