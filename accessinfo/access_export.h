// Keeping a device's access links for later: a small HTML page on the desktop and link entries among the
// program's favourites, both named after the device's MAC text ("00-11-22-33-44-55").
//
// The favourites are freedesktop link entries (Type=Link, one ".desktop" file per link) in
// $XDG_DATA_HOME/setrova/favourites/<brand> Device <MAC>/, which file managers open with the browser.
// Every file is UTF-8, written to a temporary name beside it and renamed over the old one, so a second
// export replaces the first whole.
#ifndef SETROVA_ACCESSINFO_ACCESS_EXPORT_H
#define SETROVA_ACCESSINFO_ACCESS_EXPORT_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "accessinfo/access_links.h"

// Turns a text of the program's own language into the user's (the GUI's catalogue); identity by default.
using AccessTranslate = std::function<std::string(const char* text)>;

// The desktop folder: the answer of `xdg-user-dir DESKTOP` when it is an existing folder other than "/",
// else $HOME/Desktop when it exists, else $HOME when it is an absolute folder other than "/"; "" when
// none is (nothing may then be written).
std::string AccessExport_DesktopFolder();
// The same choice from given answers: the xdg-user-dir output ("" when it could not run) and $HOME
// (null when unset).
std::string AccessExport_ChooseDesktopFolder(const std::string& xdgAnswer, const char* home);

// "<brand>Device_<MAC>.html".
std::string AccessExport_HtmlFileName(const std::string& macText, const AccessTranslate& translate = {});
// The page: a title and a table with the three links; the Internet row says "Unavailable" without an
// Internet connection, the mobile row without an RTSP link. Every text escaped; a link only where its
// address was composed.
std::string AccessExport_Html(const AccessLinks& links, bool internetReachable, const std::string& macText,
                              const AccessTranslate& translate = {});

// One favourite: its file name and content.
struct AccessShortcut {
    std::string fileName; // "Access Device From Home.desktop", ...
    std::string content;
};
// The favourites folder of the device: $XDG_DATA_HOME/setrova/favourites/<brand> Device <MAC> ("" without
// XDG_DATA_HOME and HOME).
std::string AccessExport_FavouritesFolder(const std::string& macText, const AccessTranslate& translate = {});
// The entries: home always, Internet when reachable, mobile when the RTSP link is available. A link whose
// address is empty or holds a control character gets no entry.
std::vector<AccessShortcut> AccessExport_Shortcuts(const AccessLinks& links, bool internetReachable,
                                                   const AccessTranslate& translate = {});

// Writes `content` to `path`, replacing an existing file. 0, or the errno of the step that failed (the
// temporary file's creation, its write or close, or the rename).
int AccessExport_WriteFile(const std::string& path, const std::string& content);
// Creates `folder` and its missing parents (mode 0700 for the ones it makes). 0 or the errno.
int AccessExport_MakeFolder(const std::string& folder);

#endif
