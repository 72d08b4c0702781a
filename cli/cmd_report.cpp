// setrova-cli report: one handover report for the site, report.html and report.json in a folder: for every
// device named (or, without --mac, every device of the brand a search finds) its model, MAC, address,
// ports, links and warnings as access-info gives them, with a QR code beside each phone link.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "accessinfo/access_export.h"
#include "accessinfo/access_info_helper.h"
#include "accessinfo/site_report.h"
#include "brand/brand.h"
#include "cli/access_info_json.h"
#include "cli/access_network.h"
#include "cli/commands.h"
#include "cli/device_search.h"
#include "cli/keeper_session.h"
#include "discovery/device_table.h"
#include "discovery/search_controller.h"
#include "discovery/search_result_queue.h"

namespace {

const KeeperCommand kReport = {
    "report",
    "usage: setrova-cli report [--mac MAC]... --out DIR  [--yes] [--seconds S] [connection options]\n"
    "  Writes DIR/report.html (with a QR code beside each phone link) and DIR/report.json: every named\n"
    "  device's (without --mac: every device a search finds) model, MAC, address, ports, links and warnings,\n"
    "  after analysing the PC's network as access-info does. The devices share the connection options.\n"
    "  Exit status 0 once the report is written with every device; 1 when a device could not be reached (the\n"
    "  others are in the report) or a file could not be written.\n"};

// Every device of the brand a search finds, as 12-digit MACs.
bool SearchAllDevices(double seconds, std::vector<std::string>* macs) {
    CSearchResultQueue queue;
    CDeviceTable table;
    // The table is given the brand tag before collecting. The MACs returned are the entries that
    // remain in the table afterwards.
    table.AddBrandTag(brand::kBrandTag);
    CSearchController controller;
    // If either the search cannot be created or it cannot be started, nothing is collected and the
    // command ends with 1.
    if (controller.CreateSearch(&queue) != 0 || controller.StartSearch(nullptr) != 0) {
        std::fprintf(stderr, "setrova-cli report: no search could be made\n");
        return false;
    }
    DeviceSearch_Collect(controller, queue, table, seconds);
    for (const DeviceRecord& record : table.Entries()) {
        // Thirteen bytes hold 12 hex digits plus the terminator. For example, the bytes 00 11 AA
        // BB CC DD become "0011AABBCCDD".
        char mac[13];
        std::snprintf(mac, sizeof mac, "%02X%02X%02X%02X%02X%02X", record.mac[0], record.mac[1], record.mac[2],
                      record.mac[3], record.mac[4], record.mac[5]);
        macs->push_back(mac);
    }
    return true;
}

} // namespace

int RunReportCommand(int argc, char** argv) {
    KeeperOptions options;
    std::vector<std::string> macs;
    std::string folder;
    // Returns 0 for an argument it does not own, leaving it to ParseKeeperArguments, 1 when it
    // consumed the argument and its value, and -1 with *error set. An empty value counts as
    // missing.
    const auto takeOwn = [&](int count, char** args, int* index, std::string* error) {
        const std::string arg = args[*index];
        if (arg != "--mac" && arg != "--out")
            return 0;
        if (*index + 1 >= count || args[*index + 1][0] == '\0') {
            *error = arg + " needs a value";
            return -1;
        }
        const char* value = args[++*index];
        if (arg == "--out") {
            // A repeated --out replaces the folder. Repeated --mac options accumulate, and
            // duplicates are kept, so a MAC named twice is reported twice.
            folder = value;
            return 1;
        }
        std::string mac;
        if (!DeviceSearch_NormaliseMac(value, &mac)) {
            *error = "--mac needs a MAC address of 12 hexadecimal digits, like 0011AABBCCDD or 00-11-AA-BB-CC-DD";
            return -1;
        }
        macs.push_back(mac);
        return 1;
    };
    // The devices are named by --mac alone (or found by the search): the shared check that one device is
    // named is met by a stand-in the sessions below replace.
    options.mac = "report";
    bool done = false;
    if (int status = ParseKeeperArguments(kReport, argc, argv, takeOwn, &options, &done); status != 0 || done)
        return status;
    // The folder is checked and created before the search and the network analysis, so a bad
    // folder fails before any slow work starts.
    if (folder.empty())
        return KeeperUsageError(kReport, "name the report's folder with --out DIR");
    if (int error = AccessExport_MakeFolder(folder))
        return KeeperUsageError(kReport, "cannot create " + folder + ": " + std::strerror(error));
    // The search runs only when no --mac was given. A search that works but finds nothing still
    // leads to a report with no devices.
    if (macs.empty() && !SearchAllDevices(options.seconds, &macs))
        return 1;

    AccessNetwork network;
    std::unique_ptr<CNetworkKeeper> networkKeeper;
    // The PC's network is analysed once and shared by every device's helper. networkKeeper stays
    // held until the function returns.
    if (int status = AccessNetwork_Analyse(kReport, &networkKeeper, &network))
        return status;

    std::vector<SiteReportDevice> devices;
    std::string json;
    int status = 0;
    // Each device gets its own session. A device that cannot be opened sets the exit status to 1
    // and is left out, while the rest are still reported.
    for (const std::string& mac : macs) {
        // Replaces the MAC set before parsing with this device's MAC, so each session opens the
        // right device.
        options.mac = mac;
        CKeeperSession session;
        if (session.Open(kReport.name, options) != 0) {
            status = 1;
            continue;
        }
        CAccessInfoHelper helper(session.keeper(), network);
        const AccessStatusLines lines = helper.QueryStatusLines();
        devices.push_back({session.keeper().ModelName(), helper.MacText(), helper.Facts(), helper.Links()});
        // The objects are joined with ",\n", with no separator before the first one, and wrapped
        // in the devices array when the file is written.
        json += (json.empty() ? "" : ",\n") + AccessInfoJson(helper, session.keeper().ModelName(), lines);
    }

    // report.html is written first. A failed write returns 1 at once, so report.json is not
    // written when report.html fails.
    for (const auto& [name, content] : {std::make_pair(std::string("report.html"), SiteReport_Html(devices)),
                                        std::make_pair(std::string("report.json"), "{\"devices\": [" + json + "]}\n")}) {
        const std::string path = folder + "/" + name;
        if (int error = AccessExport_WriteFile(path, content)) {
            std::fprintf(stderr, "setrova-cli report: cannot write %s: %s\n", path.c_str(), std::strerror(error));
            return 1;
        }
    }
    // The count is of devices reached, not devices named. For example, three MACs with one
    // unreachable print "Report of 2 devices" and exit with 1.
    std::printf("Report of %zu device%s written to %s/report.html and report.json\n", devices.size(),
                devices.size() == 1 ? "" : "s", folder.c_str());
    return status;
}
