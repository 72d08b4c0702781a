/*
 * Builds and writes the exported access files. It picks a desktop folder by asking the
 * xdg-user-dir program, falling back on $HOME. It renders the three links into an escaped HTML
 * table, and renders each applicable link as a freedesktop Link entry under a favourites folder
 * derived from XDG_DATA_HOME or HOME. Names and texts pass through the optional translate
 * function, which leaves them unchanged when empty. Composing is separate from writing: callers
 * get strings and file contents, create the target folder with AccessExport_MakeFolder and store
 * each file with AccessExport_WriteFile, which returns an errno value instead of throwing.
 */
#include "accessinfo/access_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "accessinfo/html_text.h"
#include "brand/brand.h"
#include "prompt/user_prompt.h"

namespace {

// Bound on how much of the program's output is collected: reading stops once the answer reaches
// this size, and only its first line is kept anyway.
constexpr size_t kMaxXdgAnswer = 4096;

// An empty std::function means there is no catalogue, so the marked text is returned unchanged.
std::string Tr(const AccessTranslate& translate, const char* text) {
    return translate ? translate(text) : std::string(text);
}

// Rejects relative paths and "/" before touching the file system; stat follows symbolic links, so
// a link to a directory counts as a folder.
bool IsFolder(const std::string& path) {
    struct stat info {};
    return !path.empty() && path[0] == '/' && path != "/" && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The first line `xdg-user-dir DESKTOP` prints; "" when it cannot run or fails.
std::string AskXdgUserDir() {
    // O_CLOEXEC keeps these ends out of any exec'd program; dup2 below gives the child a copy of
    // the write end without that flag, so only its stdout survives the exec.
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return std::string();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0)
            dup2(devNull, STDERR_FILENO);
        // execvp takes non-const char*, hence writable arrays rather than literals; the program is
        // searched for on PATH.
        char program[] = "xdg-user-dir";
        char word[] = "DESKTOP";
        char* argv[] = {program, word, nullptr};
        execvp(program, argv);
        // Reached only when the exec failed; _exit skips the copied parent's atexit handlers and
        // stdio flushing, and the nonzero status makes the parent return "".
        _exit(127);
    }
    // The parent closes its write end so read sees end of file once the child exits; a failed fork
    // (child < 0) skips the loop and is caught by the status check.
    close(pipeEnds[1]);
    std::string answer;
    char buffer[512];
    ssize_t got = 0;
    while (child > 0 && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0 && answer.size() < kMaxXdgAnswer)
        answer.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    // Any output is discarded unless the child ran and exited with status 0.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::string();
    // find gives npos when there is no line feed, so substr keeps the whole text;
    // "/home/u/Desktop\n" becomes "/home/u/Desktop".
    return answer.substr(0, answer.find('\n'));
}

std::string LinkCell(const std::string& address) {
    const std::string escaped = HtmlText_Escape(address);
    return "<td width=\"380\" valign=\"middle\"><a href=\"" + escaped + "\">" + escaped + "</a></td>\n";
}

std::string Row(const std::string& name, const std::string& valueCell) {
    return "<tr>\n<td width=\"180\" valign=\"middle\" bgcolor=\"#99CCFF\">" + HtmlText_Escape(name) + "</td>\n" +
           valueCell + "</tr>\n";
}

bool HasControlCharacter(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f)
            return true;
    return false;
}

} // namespace

// Example: xdgAnswer "" and home "/home/u" with no Desktop folder inside gives "/home/u"; an xdg
// answer naming an existing folder wins without looking at home.
std::string AccessExport_ChooseDesktopFolder(const std::string& xdgAnswer, const char* home) {
    if (IsFolder(xdgAnswer))
        return xdgAnswer;
    // An unset, relative or root home leaves no folder: the export never writes into "/".
    if (home == nullptr || home[0] != '/' || std::strcmp(home, "/") == 0)
        return std::string();
    const std::string homeFolder = home;
    if (IsFolder(homeFolder + "/Desktop"))
        return homeFolder + "/Desktop";
    return IsFolder(homeFolder) ? homeFolder : std::string();
}

std::string AccessExport_DesktopFolder() {
    return AccessExport_ChooseDesktopFolder(AskXdgUserDir(), std::getenv("HOME"));
}

std::string AccessExport_HtmlFileName(const std::string& macText, const AccessTranslate& translate) {
    return std::string(brand::kFileBrandWord) + Tr(translate, N_("Device")) + "_" + macText + ".html";
}

std::string AccessExport_Html(const AccessLinks& links, bool internetReachable, const std::string& macText,
                              const AccessTranslate& translate) {
    // Escaped once and used both as the title and as the paragraph; macText is joined before
    // escaping, so it is escaped too.
    const std::string heading = HtmlText_Escape(Tr(translate, N_("Access your camera")) + " " + macText);
    const std::string unavailable =
        "<td width=\"380\" valign=\"middle\">" + HtmlText_Escape(Tr(translate, N_("Unavailable"))) + "</td>\n";
    // Chooses between a link cell and the shared "Unavailable" cell; the home row passes true, so
    // only an empty address makes it unavailable.
    const auto cell = [&unavailable](bool available, const std::string& address) {
        return available && !address.empty() ? LinkCell(address) : unavailable;
    };
    std::string page = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + heading +
                       "</title>\n</head>\n<body>\n<p align=\"center\">" + heading + "</p>\n" +
                       "<table align=\"center\" border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n";
    page += Row(Tr(translate, N_("Access from Home")), cell(true, links.home.address));
    page += Row(Tr(translate, N_("Access from Internet")), cell(internetReachable, links.internet.address));
    page += Row(Tr(translate, N_("Access from mobile")), cell(links.rtspLinkAvailable, links.mobile.address));
    page += "</table>\n</body>\n</html>\n";
    return page;
}

std::string AccessExport_FavouritesFolder(const std::string& macText, const AccessTranslate& translate) {
    std::string data;
    // XDG_DATA_HOME counts only when absolute; otherwise the default location under an absolute,
    // non-root HOME is used, and with neither the result is "", meaning nothing should be written.
    if (const char* xdgData = std::getenv("XDG_DATA_HOME"); xdgData != nullptr && xdgData[0] == '/')
        data = xdgData;
    else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/' && std::strcmp(home, "/") != 0)
        data = std::string(home) + "/.local/share";
    else
        return std::string();
    return data + "/setrova/favourites/" + brand::kFileBrandWord + " " + Tr(translate, N_("Device")) + " " + macText;
}

std::vector<AccessShortcut> AccessExport_Shortcuts(const AccessLinks& links, bool internetReachable,
                                                   const AccessTranslate& translate) {
    struct Entry {
        const char* name;
        bool applies;
        // A reference into links, so the entries are valid only while links is.
        const std::string& address;
    };
    const Entry entries[] = {
        {N_("Access Device From Home"), true, links.home.address},
        {N_("Access Device From Internet"), internetReachable, links.internet.address},
        {N_("Access Device From Mobile"), links.rtspLinkAvailable, links.mobile.address},
    };
    std::vector<AccessShortcut> shortcuts;
    for (const Entry& entry : entries) {
        // Translated before the checks, because the translation is what becomes the file name and
        // the Name= value.
        const std::string name = Tr(translate, entry.name);
        // A '/' in the name would turn the file name into a path, and a control character such as
        // a line feed in the name or the address would break the one-key-per-line entry; such
        // links are skipped silently, so the result may hold fewer than three entries, or none.
        if (!entry.applies || entry.address.empty() || HasControlCharacter(entry.address) ||
            HasControlCharacter(name) || name.find('/') != std::string::npos)
            continue;
        shortcuts.push_back({name + ".desktop", "[Desktop Entry]\nVersion=1.0\nType=Link\nName=" + name +
                                                    "\nURL=" + entry.address + "\n"});
    }
    return shortcuts;
}

int AccessExport_WriteFile(const std::string& path, const std::string& content) {
    // The temporary file sits beside the target so the rename stays within one file system, where
    // rename replaces the target in one step; readers see the old file or the new one, never a
    // partial one.
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return errno != 0 ? errno : EIO;
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    // errno may be 0 after a short write, so EIO is used instead and every failure returns
    // nonzero.
    int error = written ? 0 : (errno != 0 ? errno : EIO);
    // fclose is checked because buffered data may only reach the file when it is closed; an
    // earlier error takes precedence over a close error.
    if (std::fclose(file) != 0 && error == 0)
        error = errno != 0 ? errno : EIO;
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno != 0 ? errno : EIO;
    // On any failure the temporary file is removed and an existing target is left as it was.
    if (error != 0)
        std::remove(temporary.c_str());
    return error;
}

int AccessExport_MakeFolder(const std::string& folder) {
    if (folder.empty())
        return EINVAL;
    // Searching starts at index 1 so a leading '/' gives no empty prefix; "/a/b" creates "/a" and
    // then "/a/b", the last round taking the whole text because substr with npos runs to the end.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        // EEXIST is accepted for every prefix, so existing parents are kept; the mode is further
        // narrowed by the process umask.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
        if (slash == std::string::npos)
            break;
    }
    struct stat info {};
    // The final stat catches an existing non-folder of that name, which mkdir also reports as
    // EEXIST.
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}
