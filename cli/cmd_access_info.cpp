// setrova-cli access-info: how a set-up device is reached from home, from the Internet and from a phone,
// with the warnings where the PC's network prevents it, as the wizard's access information shows it; with
// --export-html the links page is written to a file, with --favourites the link entries are added to the
// program's favourites.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "accessinfo/access_export.h"
#include "accessinfo/access_info_helper.h"
#include "cli/access_info_json.h"
#include "cli/access_network.h"
#include "cli/commands.h"
#include "cli/json_text.h"
#include "cli/keeper_session.h"

namespace {

// The command's name and help text. The name is also what AccessNetwork_Analyse and the session
// are given for their messages.
const KeeperCommand kAccessInfo = {
    "access-info",
    "usage: setrova-cli access-info --mac MAC | --host HOST  [--json] [--export-html FILE] [--favourites]\n"
    "                               [--yes] [--seconds S] [connection options]\n"
    "  Shows the device's home, Internet and mobile links with their warnings and its status lines, after\n"
    "  analysing the PC's network (for a PC behind a router the check-IP services are asked for its public\n"
    "  address; SETROVA_CHECKIP_HOSTS names others, as for public-ip).\n"
    "  --export-html FILE  writes the links page (UTF-8 HTML) to FILE, replacing it\n"
    "  --favourites        writes the link entries (freedesktop Type=Link) under\n"
    "                      $XDG_DATA_HOME/setrova/favourites/\n"
    "  Exit status 0; 1 when a file could not be written; the code's exit status when the device could not\n"
    "  be reached.\n"};

// Prints the failure with strerror's text for `error` and returns 1, the documented status for a
// file that could not be written. The favourites case with no base directory passes EINVAL and an
// empty path.
int ReportWriteFailure(const std::string& what, const std::string& path, int error) {
    std::fprintf(stderr, "setrova-cli access-info: %s %s: %s\n", what.c_str(), path.c_str(), std::strerror(error));
    return 1;
}

// Writes the device's link entries; the paths written are appended to *written.
int WriteFavourites(const CAccessInfoHelper& helper, std::string* written) {
    // An empty folder name means no base directory was found, which the message below names as
    // neither XDG_DATA_HOME nor HOME being set.
    const std::string folder = AccessExport_FavouritesFolder(helper.MacText());
    if (folder.empty())
        return ReportWriteFailure("cannot place the favourites: neither XDG_DATA_HOME nor HOME is set", "", EINVAL);
    if (int error = AccessExport_MakeFolder(folder))
        return ReportWriteFailure("cannot create", folder, error);
    // Stops at the first file that cannot be written; entries written before it stay on disk but
    // are not reported.
    for (const AccessShortcut& shortcut :
         AccessExport_Shortcuts(helper.Links(), helper.Facts().internetReachable)) {
        const std::string path = folder + "/" + shortcut.fileName;
        if (int error = AccessExport_WriteFile(path, shortcut.content))
            return ReportWriteFailure("cannot write", path, error);
        *written += (written->empty() ? "" : ", ") + JsonString(path);
    }
    return 0;
}

} // namespace

int RunAccessInfoCommand(int argc, char** argv) {
    KeeperOptions options;
    std::string htmlPath;
    bool favourites = false;
    // Takes the command's own arguments for ParseKeeperArguments. It returns 1 when it took the
    // argument (and its value), 0 to leave it to the shared parser, and -1 with *error set for a
    // usage error. --export-html moves *index past its file name and refuses a missing or empty
    // one.
    const auto takeOwn = [&](int count, char** args, int* index, std::string* error) {
        const std::string arg = args[*index];
        if (arg == "--favourites") {
            favourites = true;
            return 1;
        }
        if (arg != "--export-html")
            return 0;
        if (*index + 1 >= count || args[*index + 1][0] == '\0') {
            *error = "--export-html takes a file name";
            return -1;
        }
        htmlPath = args[++*index];
        return 1;
    };
    bool done = false;
    // A non-zero status is a failure already reported; done with status 0 means the help was
    // printed.
    if (int status = ParseKeeperArguments(kAccessInfo, argc, argv, takeOwn, &options, &done); status != 0 || done)
        return status;

    AccessNetwork network;
    std::unique_ptr<CNetworkKeeper> networkKeeper;
    // The PC's network is analysed before the device session opens. networkKeeper stays in scope
    // until the command returns, as AccessNetwork_Analyse asks.
    if (int status = AccessNetwork_Analyse(kAccessInfo, &networkKeeper, &network))
        return status;

    CKeeperSession session;
    if (int status = session.Open(kAccessInfo.name, options))
        return status;
    CAccessInfoHelper helper(session.keeper(), network);
    const AccessStatusLines lines = helper.QueryStatusLines();
    const std::string model = session.keeper().ModelName();

    std::string favouritesWritten;
    // The favourites are written before the HTML page, and a failure in either returns before
    // anything reaches stdout.
    if (favourites)
        if (int status = WriteFavourites(helper, &favouritesWritten))
            return status;
    if (!htmlPath.empty()) {
        const std::string page = AccessExport_Html(helper.Links(), helper.Facts().internetReachable, helper.MacText());
        if (int error = AccessExport_WriteFile(htmlPath, page))
            return ReportWriteFailure("cannot write", htmlPath, error);
    }

    if (!options.json) {
        std::fputs(AccessInfoText(helper, model, lines).c_str(), stdout);
        if (!htmlPath.empty())
            std::printf("Links page written to %s\n", htmlPath.c_str());
        if (favourites)
            std::printf("Favourites written: %s\n", favouritesWritten.c_str());
        return 0;
    }
    std::string json = AccessInfoJson(helper, model, lines);
    // Removes the closing brace of AccessInfoJson's object so two more members can be appended and
    // the object closed again. This needs the returned text to end in '}'.
    json.pop_back();
    // exportedHtml is null when no page was asked for. favourites is an empty array without
    // --favourites.
    json += ", \"exportedHtml\": " + (htmlPath.empty() ? std::string("null") : JsonString(htmlPath)) +
            ", \"favourites\": [" + favouritesWritten + "]}";
    std::printf("%s\n", json.c_str());
    return 0;
}
