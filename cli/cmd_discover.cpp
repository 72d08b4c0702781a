// setrova-cli discover: one search, the replies merged as the application merges them, then printed as a
// table or as JSON.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "brand/brand.h"
#include "cli/commands.h"
#include "cli/device_search.h"
#include "cli/json_text.h"
#include "cli/terminal_text.h"
#include "discovery/device_table.h"
#include "discovery/drm_diagnosis.h"
#include "discovery/drm_result.h"
#include "discovery/drm_wire.h"
#include "discovery/search_controller.h"
#include "discovery/search_result_queue.h"

namespace {

constexpr const char* kUsage = "usage: setrova-cli discover [--seconds S] [--mac MAC12] [--all] [--json]\n";
// Search length when --seconds is absent; ParseSeconds allows more than 0 and at most kMaxSeconds.
constexpr double kDefaultSeconds = 3;
constexpr double kMaxSeconds = 3600;

struct DiscoverOptions {
    double seconds = kDefaultSeconds;
    std::string mac; // 12 upper-case hexadecimal digits, empty for every device
    bool all = false;
    bool json = false;
};

int UsageError(const std::string& message) {
    std::fprintf(stderr, "setrova-cli discover: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// The whole argument must be a number. Trailing text, zero, negatives, NaN (which fails value > 0)
// and anything over kMaxSeconds are refused, so "2.5" passes while "2s" and "0" do not.
bool ParseSeconds(const char* text, double* out) {
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value > 0) || value > kMaxSeconds)
        return false;
    *out = value;
    return true;
}

// 0 when parsed, else the exit status to return (2 for usage errors, 0 after --help).
int ParseOptions(int argc, char** argv, DiscoverOptions* options, bool* done) {
    *done = false;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        // Options taking a value check hasValue before using argv[++i], so a --seconds or --mac in
        // last place is a usage error rather than a read past argv.
        bool hasValue = i + 1 < argc;
        if (arg == "--seconds") {
            if (!hasValue || !ParseSeconds(argv[++i], &options->seconds))
                return UsageError("--seconds needs a number of seconds above 0 and at most 3600");
        } else if (arg == "--mac") {
            if (!hasValue || !DeviceSearch_NormaliseMac(argv[++i], &options->mac))
                return UsageError("--mac needs a MAC address of 12 hexadecimal digits, like 0011AABBCCDD or "
                                  "00-11-AA-BB-CC-DD");
        } else if (arg == "--all") {
            options->all = true;
        } else if (arg == "--json") {
            options->json = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            *done = true;
            return 0;
        } else {
            return UsageError("unknown option \"" + arg + "\"");
        }
    }
    return 0;
}

// A display row: the formatted MAC and model text, plus a pointer into the devices vector. That
// vector must outlive the rows and must not be resized while they are used.
struct DeviceRow {
    char mac[DEVICE_MAC_TEXT_SIZE];
    char model[DEVICE_NAME_SIZE];
    const DeviceRecord* record;
};

std::vector<DeviceRow> MakeRows(const std::vector<DeviceRecord>& devices) {
    std::vector<DeviceRow> rows(devices.size());
    for (size_t i = 0; i < devices.size(); ++i) {
        DeviceRecord_FormatMac(devices[i].mac, rows[i].mac);
        DeviceRecord_DisplayModel(&devices[i], rows[i].model);
        rows[i].record = &devices[i];
    }
    return rows;
}

void PrintJson(const std::vector<DeviceRow>& rows) {
    std::printf("[");
    for (size_t i = 0; i < rows.size(); ++i) {
        const DeviceRecord& d = *rows[i].record;
        // Every object but the first is preceded by a comma. The closing line below adds a newline
        // only when something was printed, so no devices give [].
        std::printf("%s\n  {\"mac\": %s, \"ip\": %s, \"model\": %s, \"name\": %s, \"http_port\": %u}",
                    i ? "," : "", JsonString(rows[i].mac).c_str(), JsonString(d.ipText).c_str(),
                    JsonString(rows[i].model).c_str(), JsonString(d.deviceName).c_str(), d.httpPort);
    }
    std::printf("%s]\n", rows.empty() ? "" : "\n");
}

void PrintTable(const std::vector<DeviceRow>& rows) {
    std::vector<std::string> models;
    // The model column is at least as wide as its heading "Model" (5) and grows to the longest
    // name as printed. For example, names of 3 and 9 characters give a width of 9.
    int modelWidth = 5;
    for (const DeviceRow& row : rows) {
        // Widths are measured on TerminalText's output, which is the text actually printed.
        models.push_back(TerminalText(row.model));
        modelWidth = std::max(modelWidth, static_cast<int>(models.back().size()));
    }
    // MAC and IP columns have fixed widths of 17 and 15; a longer value pushes the later columns
    // of its row to the right.
    std::printf("%-17s  %-15s  %-*s  %s\n", "MAC", "IP Address", modelWidth, "Model", "HTTP Port");
    for (size_t i = 0; i < rows.size(); ++i)
        std::printf("%-17s  %-15s  %-*s  %u\n", rows[i].mac, TerminalText(rows[i].record->ipText).c_str(),
                    modelWidth, models[i].c_str(), rows[i].record->httpPort);
}

} // namespace

int RunDiscoverCommand(int argc, char** argv) {
    DiscoverOptions options;
    bool done = false;
    if (int status = ParseOptions(argc, argv, &options, &done); status != 0 || done)
        return status;

    CSearchResultQueue queue;
    CDeviceTable table;
    table.AddBrandTag(brand::kBrandTag);
    table.SetShowEveryDevice(options.all);

    CSearchController controller;
    // The search delivers its replies into queue. On failure, DRMDiagnosis_CreateFailure writes a
    // reason based on the controller's local port.
    int32_t result = controller.CreateSearch(&queue);
    if (result != 0) {
        char reason[256];
        DRMDiagnosis_CreateFailure(controller.LocalPort(), reason, sizeof reason);
        std::fprintf(stderr, "setrova-cli discover: cannot create the discovery module (%s, code %d): %s\n",
                     DRMResult_Text(result), result, reason);
        return 1;
    }
    // An empty MAC passes nullptr, which searches for every device; otherwise the search is
    // limited to the normalised MAC.
    result = controller.StartSearch(options.mac.empty() ? nullptr : options.mac.c_str());
    if (result != 0) {
        std::fprintf(stderr, "setrova-cli discover: cannot start the search: %s (code %d)\n",
                     DRMResult_Text(result), result);
        return 1;
    }
    // Replies are gathered for options.seconds before the table is read.
    DeviceSearch_Collect(controller, queue, table, options.seconds);

    // devices must stay alive while rows are used, since each row points into it.
    std::vector<DeviceRecord> devices = table.Entries();
    std::vector<DeviceRow> rows = MakeRows(devices);
    if (options.json)
        PrintJson(rows);
    else
        PrintTable(rows);
    // A pass that could not be sent leaves whole networks unsearched: the list above cannot be complete, and
    // an empty one does not mean that no device is there.
    if (queue.SearchFailed()) {
        // The list has already been printed when this is reported, and the exit status is 1 even
        // if devices were found.
        std::fprintf(stderr, "setrova-cli discover: %s (code %d); the device list is incomplete\n",
                     DRMResult_Text(DRM_E_SEND), DRM_E_SEND);
        return 1;
    }
    return 0;
}
