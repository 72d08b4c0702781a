// The recursive remove, depth first: change into a folder, list it, delete its files and remove its folders
// from the last entry back, then go up and remove it. A folder is listed again while its last listing held
// more entries than one pass keeps and the count keeps going down, so a large folder empties in several
// passes and a server whose listing never shrinks cannot keep the client listing for ever.
#include <string.h>

#include <string>
#include <vector>

#include "ftp/ftp_command_line.h"
#include "ftp/ftp_listing.h"
#include "ftp/ftp_operations.h"

namespace {

struct FolderFrame {
    std::string name;
    std::vector<FtpListingEntry> pending; // handled from the back
    size_t lastListed = 0;                // acceptable entries in the folder's previous listing
    bool listAgain = false;
};

} // namespace

struct FtpRemoveWalk {
    std::vector<FolderFrame> frames; // the removed folder first, the current one last
    std::vector<char> listing = std::vector<char>(FTP_MAX_LISTING_SIZE + 1);
};

namespace {

void EnterFolder(FtpSession* s, const std::string& name);
void NextEntry(FtpSession* s);

FolderFrame& Current(FtpSession* s) {
    return s->walk->frames.back();
}

void SendNamed(FtpSession* s, const char* verb, const std::string& name, FtpStep next) {
    std::string line;
    if (FtpSession_Failed(s, FtpCommandLine_Compose(verb, name.c_str(), name.size() + 1, &line)))
        return;
    FtpSession_Exchange(s, line, next);
}

void OnListed(FtpSession* s, int32_t status, uint32_t value) {
    if (status != OS_OK) {
        FtpSession_Complete(s, status, value);
        return;
    }
    FolderFrame& frame = Current(s);
    FtpListing listing = FtpListing_Parse(s->listing, s->listingLength, FTP_MAX_PENDING_ENTRIES);
    const bool shrinking = frame.lastListed == 0 || listing.acceptable < frame.lastListed;
    frame.listAgain = listing.acceptable > listing.kept.size() && shrinking;
    frame.lastListed = listing.acceptable;
    frame.pending = shrinking ? std::move(listing.kept) : std::vector<FtpListingEntry>();
    NextEntry(s);
}

void ListCurrent(FtpSession* s) {
    s->request.remoteName[0] = '\0';
    FtpTransfer_Start(s, FTP_CMD_LIST, OnListed);
}

void OnEntered(FtpSession* s, int32_t result) {
    if (FtpSession_Failed(s, result) || FtpSession_Refused(s, FTP_E_COMMAND))
        return;
    ListCurrent(s);
}

void OnEntryRemoved(FtpSession* s, int32_t result) {
    if (FtpSession_Failed(s, result) || FtpSession_Refused(s, FTP_E_COMMAND))
        return;
    NextEntry(s);
}

void OnFolderRemoved(FtpSession* s, int32_t result) {
    if (FtpSession_Failed(s, result) || FtpSession_Refused(s, FTP_E_COMMAND))
        return;
    s->walk->frames.pop_back();
    if (s->walk->frames.empty())
        FtpSession_Complete(s, OS_OK, 0);
    else
        NextEntry(s);
}

void OnWentUp(FtpSession* s, int32_t result) {
    if (FtpSession_Failed(s, result) || FtpSession_Refused(s, FTP_E_COMMAND))
        return;
    SendNamed(s, "RMD", Current(s).name, OnFolderRemoved);
}

void NextEntry(FtpSession* s) {
    FolderFrame& frame = Current(s);
    if (frame.pending.empty()) {
        if (frame.listAgain)
            ListCurrent(s);
        else
            FtpSession_Exchange(s, "CWD ..\r\n", OnWentUp);
        return;
    }
    const FtpListingEntry entry = std::move(frame.pending.back());
    frame.pending.pop_back();
    if (entry.folder)
        EnterFolder(s, entry.name);
    else
        SendNamed(s, "DELE", entry.name, OnEntryRemoved);
}

void EnterFolder(FtpSession* s, const std::string& name) {
    // The removed folder and FTP_MAX_FOLDER_DEPTH levels below it.
    if (s->walk->frames.size() > FTP_MAX_FOLDER_DEPTH) {
        FtpSession_Complete(s, FTP_E_LIMIT, 0);
        return;
    }
    s->walk->frames.push_back(FolderFrame{name, {}, 0, false});
    SendNamed(s, "CWD", name, OnEntered);
}

} // namespace

void FtpRemoveWalk_Free(FtpRemoveWalk** walk) {
    delete *walk;
    *walk = nullptr;
}

int32_t FtpRemoveFolder_Check(const FtpRequest* request) {
    const char* name = request->path;
    const size_t capacity = sizeof request->path;
    const bool plain =
        FtpCommandLine_IsSafeText(name, capacity) && FtpListing_IsPlainName(name, strnlen(name, capacity));
    return plain ? OS_OK : FTP_E_BAD_ARGUMENT;
}

void FtpRemoveFolder_Start(FtpSession* s) {
    s->walk = new FtpRemoveWalk;
    s->listing = s->walk->listing.data();
    s->listingSize = static_cast<uint32_t>(s->walk->listing.size());
    EnterFolder(s, s->request.path);
}
