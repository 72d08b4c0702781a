// setrova-cli fw-info: what a firmware file is (a package of which type, or a raw image), its version and
// header texts, and what it would put on the device (the package's entries with their sizes, or the one
// file it is sent as). The file is outside input: its texts are printed as data.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/json_text.h"
#include "cli/terminal_text.h"
#include "upgrade/firmware_contents.h"
#include "upgrade/firmware_format.h"

namespace {

// Reads the whole file, identifies it with the upgrade's own check and, only if that passes, lists
// its contents and prints one report, as text lines or as a single JSON object. A failed
// identification ends the command with status 1 before any listing. A listing that stops early is
// not an error: it only marks the report as incomplete, and the entries read up to that point are
// still printed. Both printers walk kTextTags in the same order, so texts[i] is always shown with
// tag kTextTags[i].
const char kUsage[] =
    "usage: setrova-cli fw-info FILE [--json]\n"
    "  Identifies a firmware file (.pkg or .bin) as the upgrade does and shows its kind (package type 0-3 or\n"
    "  raw image), its version text, its header texts (tag 2 is the model) and its contents: the entries a\n"
    "  package of type 2 unpacks to, or the one file anything else is sent as. Exit status 1 when the file\n"
    "  is no firmware or cannot be read, 2 for a usage error.\n";

// The header tags of UpgradeFirmwareInfo::texts, in order.
const int kTextTags[] = {2, 10, 3, 4, 5, 9};

// Header fields need not end in a NUL: strnlen stops at the array size, so a field filled to its
// last byte yields all of its bytes instead of reading past the array.
std::string Text(const char (&field)[UPGRADE_FIRMWARE_TEXT_SIZE]) {
    return std::string(field, strnlen(field, sizeof field));
}

std::string Kind(const UpgradeFirmwareInfo& info) {
    // Only a package has a type number to show; a raw image gets the fixed words instead.
    return info.rawImage ? "raw image" : "package type " + std::to_string(info.packageType);
}

void PrintJson(const std::string& path, const UpgradeFirmwareInfo& info,
               const std::vector<upgrade::FirmwareEntry>& entries, bool complete) {
    // The model is texts[0], which is tag 2 because kTextTags starts with 2, so it also appears
    // again under "texts". A raw image gets null for package_type and an empty language, matching
    // the text output, which prints no language line for a raw image.
    std::printf("{\"file\": %s, \"kind\": %s, \"package_type\": %s, \"version\": %s, \"model\": %s, "
                "\"language\": %s, \"texts\": {",
                JsonString(path).c_str(), JsonString(info.rawImage ? "raw" : "package").c_str(),
                info.rawImage ? "null" : std::to_string(info.packageType).c_str(),
                JsonString(Text(info.version)).c_str(), JsonString(Text(info.texts[0])).c_str(),
                JsonString(info.rawImage ? "" : Text(info.language)).c_str());
    const char* separator = "";
    for (size_t i = 0; i < std::size(kTextTags); ++i) {
        // Tags become JSON object keys, so each number is quoted; the six tags are distinct, so no
        // key repeats.
        std::printf("%s\"%d\": %s", separator, kTextTags[i], JsonString(Text(info.texts[i])).c_str());
        separator = ", ";
    }
    // complete is false when the listing returned nonzero; the entries gathered before that point
    // still follow.
    std::printf("}, \"contents_complete\": %s, \"contents\": [", JsonBool(complete));
    separator = "";
    for (const upgrade::FirmwareEntry& entry : entries) {
        std::printf("%s{\"name\": %s, \"folder\": %s, \"size\": %llu, \"safe\": %s}", separator,
                    JsonString(entry.name).c_str(), JsonBool(entry.folder),
                    static_cast<unsigned long long>(entry.size), JsonBool(entry.safe));
        separator = ", ";
    }
    std::printf("]}\n");
}

void PrintText(const std::string& path, const UpgradeFirmwareInfo& info,
               const std::vector<upgrade::FirmwareEntry>& entries, bool complete) {
    std::printf("file: %s\nkind: %s\nversion: %s\n", TerminalText(path).c_str(), Kind(info).c_str(),
                TerminalText(Text(info.version)).c_str());
    for (size_t i = 0; i < std::size(kTextTags); ++i) {
        // An empty text (first byte NUL) prints no line, so unset tags are left out; only index 0,
        // tag 2, is labelled model.
        if (info.texts[i][0])
            std::printf("%s (tag %d): %s\n", i == 0 ? "model" : "text", kTextTags[i],
                        TerminalText(Text(info.texts[i])).c_str());
    }
    if (!info.rawImage)
        std::printf("language: %s\n", TerminalText(Text(info.language)).c_str());
    std::printf("contents:\n");
    for (const upgrade::FirmwareEntry& entry : entries) {
        // The name is padded to 40 columns; a folder gets a trailing slash and "(folder)" in place
        // of a size. Names come from the file, so they pass through TerminalText.
        std::printf("  %-40s %s%s\n", TerminalText(entry.name + (entry.folder ? "/" : "")).c_str(),
                    entry.folder ? "(folder)" : (std::to_string(entry.size) + " bytes").c_str(),
                    entry.safe ? "" : "  (unsafe name: the upgrade refuses this package)");
    }
    if (!complete)
        std::printf("  (the package's records break off here: the upgrade refuses this package)\n");
}

} // namespace

int RunFwInfoCommand(int argc, char** argv) {
    std::string path;
    bool json = false;
    // Parsing stops at the first bad argument, so --help is honoured only if it comes before one.
    // A second file name, an empty argument or any unknown word starting with '-' is a usage
    // error.
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--json") {
            json = true;
        } else if (path.empty() && !arg.empty() && arg[0] != '-') {
            path = arg;
        } else {
            std::fprintf(stderr, "setrova-cli fw-info: unexpected argument \"%s\"\n%s", TerminalText(arg).c_str(),
                         kUsage);
            return 2;
        }
    }
    if (path.empty()) {
        std::fprintf(stderr, "setrova-cli fw-info: name the firmware file\n%s", kUsage);
        return 2;
    }
    std::vector<uint8_t> data;
    UpgradeFirmwareInfo info{};
    // A read failure is turned into UPGRADE_E_FIRMWARE_OPEN so that both kinds of failure share
    // one report with the result text and hex code.
    int32_t result = upgrade::ReadFirmwareFile(path.c_str(), &data) ? 0 : UPGRADE_E_FIRMWARE_OPEN;
    if (result == 0)
        result = upgrade::IdentifyFirmware(data.data(), data.size(), &info);
    if (result != 0) {
        std::fprintf(stderr, "setrova-cli fw-info: %s: %s (0x%08X)\n", TerminalText(path).c_str(),
                     UpgradeResult_Text(result), static_cast<unsigned>(result));
        return 1;
    }
    std::vector<upgrade::FirmwareEntry> entries;
    // Any nonzero result here only marks the report incomplete; the exit status stays 0 because
    // the file was identified.
    const bool complete = upgrade::ListFirmwareContents(data.data(), data.size(), info, &entries) == 0;
    if (json)
        PrintJson(path, info, entries, complete);
    else
        PrintText(path, info, entries, complete);
    return 0;
}
