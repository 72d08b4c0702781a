// setrova-cli upgrade: upgrades the firmware of up to 16 devices of one model at once, as the upgrade dialog
// does. The devices are found by one search (named by --mac, or every device of --all-of-model); the file is
// checked against the first device (model, product code, major number, older version); then every device is
// connected through its own server keeper and upgraded on its own worker, all at the same time.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brand/brand.h"
#include "cli/cli_prompter.h"
#include "cli/cmd_upgrade_report.h"
#include "cli/commands.h"
#include "cli/device_search.h"
#include "cli/device_session.h"
#include "cli/json_text.h"
#include "cli/terminal_text.h"
#include "cli/whole_number.h"
#include "discovery/device_table.h"
#include "discovery/search_controller.h"
#include "discovery/search_result_queue.h"
#include "netenv/net_utility.h"
#include "upgrade/firmware_choice.h"
#include "upgrade/upgrade_batch.h"
#include "upgrade/upgrade_batch_text.h"

namespace {

// Printed whole to stdout by --help and to stderr after each usage error, so the limits and exit
// statuses it states must keep matching the checks in ParseOptions and RunUpgradeCommand.
const char kUsage[] =
    "usage: setrova-cli upgrade --firmware FILE (--mac MAC... | --all-of-model MODEL) [--yes] [--json]\n"
    "                           [--seconds S] [--back-within SECONDS] [--user U]\n"
    "                           [--password-file FILE | --password -] [--timeout MS]\n"
    "  Upgrades the firmware of up to 16 devices of one model at once: each device is found by one search of\n"
    "  S seconds (default 3), logged in to, sent the file over FTP, restarted when the file asks for it, and\n"
    "  waited for until it is back. --mac may be given up to 16 times; --all-of-model takes every device of\n"
    "  the search whose Model column reads MODEL. The file is checked against the first device: another model\n"
    "  or an older major number is refused; an older version of the same major number needs --yes (or a y\n"
    "  typed on the terminal; without a terminal to ask it is refused with exit status 2). The password is\n"
    "  tried empty first, then the one of --password-file or --password for every device.\n"
    "  After its restart each device is waited for until it has gone down and come back: by default up to\n"
    "  40 s of echo until it falls silent, 41 searches of 5 s for its MAC and 60 s of echo until it answers\n"
    "  (305 s in all). --back-within bounds that whole wait to SECONDS (a whole number from 10 to 3600), each\n"
    "  part keeping its share; a device not back by then fails as not back after the restart.\n"
    "  On a terminal stderr shows a progress bar per device; otherwise standard output (stderr with --json)\n"
    "  gets one line per device event. --json prints a summary object.\n"
    "  Exit status 0 only when every device was upgraded; 1 when any device failed or could not be found or\n"
    "  connected, or the file was refused; 2 for a usage error.\n";

// The parsed command line. Once ParseOptions returns 0, exactly one of macs and model is set, and
// firmware is not empty.
struct UpgradeOptions {
    std::string firmware;
    std::vector<std::string> macs; // normalised, in the order given
    std::string model;
    // The search time handed to DeviceSearch_Collect; --seconds takes any number above 0 and up to
    // 3600, so 2.5 is accepted.
    double seconds = 3;
    uint32_t backWithinSeconds = 0; // 0: the program's own durations
    bool yes = false;
    bool json = false;
    DeviceOptions device;
};

// The shortest bound still leaves each part of the wait a second or more (the echo asks once a second).
constexpr uint32_t kMinBackWithinSeconds = 10;
// Together with kMinBackWithinSeconds, the range handed to ParseWholeNumber for --back-within and
// named in its error message.
constexpr uint32_t kMaxBackWithinSeconds = 3600;

// Every usage error ends here: the message and the full usage go to stderr, and the result is exit
// status 2.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "setrova-cli upgrade: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// 0 when parsed; otherwise the exit status (2 after a usage error, 0 after --help with *done set).
int ParseOptions(int argc, char** argv, UpgradeOptions* options, bool* done) {
    *done = false;
    // Each argument is read as an option, argv[0] included.
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        // Options that need a value check this before they read argv[++i]. --firmware or
        // --all-of-model given as the last argument falls through to ParseConnectionOption
        // instead.
        const bool hasValue = i + 1 < argc;
        std::string error;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            *done = true;
            return 0;
        } else if (arg == "--firmware" && hasValue) {
            // A later --firmware replaces an earlier one; the same holds for --all-of-model.
            options->firmware = argv[++i];
        } else if (arg == "--mac") {
            std::string mac;
            // ++i runs only when hasValue is true, because || stops early. FindDevices compares
            // the normalised text with MacDigits of each device found.
            if (!hasValue || !DeviceSearch_NormaliseMac(argv[++i], &mac))
                return UsageError("--mac needs a MAC address of 12 hexadecimal digits, like 0011AABBCCDD or "
                                  "00-11-AA-BB-CC-DD");
            // A repeated MAC is kept too. The bound of kMaxUpgradeDevices is checked later, on the
            // devices found.
            options->macs.push_back(mac);
        } else if (arg == "--all-of-model" && hasValue) {
            options->model = argv[++i];
        } else if (arg == "--seconds") {
            char* end = nullptr;
            // With no value, seconds becomes 0 so that the check below fails. strtod leaves end on
            // the first character it cannot read: "3s" leaves *end on 's' and is refused. "nan" is
            // refused too, because !(NaN > 0) is true.
            options->seconds = hasValue ? std::strtod(argv[++i], &end) : 0;
            if (!hasValue || *end || !(options->seconds > 0) || options->seconds > 3600)
                return UsageError("--seconds needs a number of seconds above 0 and at most 3600");
        } else if (arg == "--back-within") {
            // ++i runs only when a value follows. ParseWholeNumber writes backWithinSeconds and
            // returns false for text outside the range.
            if (!hasValue || !ParseWholeNumber(argv[++i], kMinBackWithinSeconds, kMaxBackWithinSeconds,
                                                  &options->backWithinSeconds))
                return UsageError("--back-within needs a whole number of seconds from " +
                                  std::to_string(kMinBackWithinSeconds) + " to " +
                                  std::to_string(kMaxBackWithinSeconds));
        } else if (arg == "--yes") {
            options->yes = true;
        } else if (arg == "--json") {
            options->json = true;
        } else if (arg == "--host" || arg == "--port") {
            // These are caught here, before ParseConnectionOption could take them, because this
            // command reaches devices only through the search.
            return UsageError("the devices are found by a search: name them with --mac or --all-of-model");
        } else {
            // The shared connection options (user, password, timeout) fill options->device. A
            // negative count comes with *error set; 0 means the argument is none of them.
            const int taken = ParseConnectionOption(argc, argv, &i, &options->device, &error);
            if (taken < 0)
                return UsageError(error);
            if (taken == 0)
                return UsageError("unknown option \"" + arg + "\"");
        }
    }
    // Checked after the loop, so the options may come in any order.
    if (options->firmware.empty())
        return UsageError("name the firmware file with --firmware");
    // True when both are empty or both are given, so exactly one way of naming the devices is
    // required.
    if (options->macs.empty() == options->model.empty())
        return UsageError("name the devices with either --mac or --all-of-model");
    return 0;
}

// The text of the device's Model column. Both --all-of-model and the same-model check compare with
// it as an exact std::string match.
std::string ModelOf(const DeviceRecord& device) {
    char model[DEVICE_NAME_SIZE];
    DeviceRecord_DisplayModel(&device, model);
    return model;
}

// The MAC in display form, for messages and the JSON summary.
std::string MacText(const uint8_t* mac) {
    char text[DEVICE_MAC_TEXT_SIZE];
    DeviceRecord_FormatMac(mac, text);
    return text;
}

// Twelve uppercase hex digits with no separators: bytes 00 11 AA BB CC DD give "0011AABBCCDD".
// This is the form that --mac values are matched against.
std::string MacDigits(const uint8_t* mac) {
    char text[13];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

// The 32-bit pattern of the code as 0x and eight uppercase digits; -1 prints as 0xFFFFFFFF.
std::string CodeHex(int32_t code) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(code));
    return hex;
}

// One search; the devices named by --mac in their order (those that did not answer go to *missing), or
// every device of --all-of-model in the order of the device list.
bool FindDevices(const UpgradeOptions& options, std::vector<DeviceRecord>* devices,
                 std::vector<std::string>* missing) {
    CSearchResultQueue queue;
    CDeviceTable table;
    table.AddBrandTag(brand::kBrandTag);
    // Devices named by their MAC are taken whatever their name, as a search for one MAC takes them.
    table.SetShowEveryDevice(!options.macs.empty());
    CSearchController controller;
    // StartSearch runs only when CreateSearch returned 0. The first nonzero code is the one
    // reported.
    int32_t result = controller.CreateSearch(&queue);
    if (result == 0)
        result = controller.StartSearch();
    if (result != 0) {
        std::fprintf(stderr, "setrova-cli upgrade: cannot search for the devices (code %d)\n", result);
        return false;
    }
    // Answers are collected for options.seconds seconds; Entries then takes a copy of the table,
    // which all matching below uses.
    DeviceSearch_Collect(controller, queue, table, options.seconds);
    const std::vector<DeviceRecord> found = table.Entries();
    // The devices keep the order of the --mac list, so devices[0], the one the file is checked
    // against, is the first MAC given that answered.
    for (const std::string& mac : options.macs) {
        bool seen = false;
        for (const DeviceRecord& device : found) {
            // !seen keeps only the first entry with this MAC, so a device that appears twice in
            // the table is added once.
            if (MacDigits(device.mac) == mac && !seen) {
                devices->push_back(device);
                seen = true;
            }
        }
        // A MAC that did not answer is only recorded here; the devices that did answer still go
        // on.
        if (!seen)
            missing->push_back(mac);
    }
    // With no entry of that model, devices stays empty and RunUpgradeCommand ends with "no device
    // to upgrade".
    if (!options.model.empty()) {
        for (const DeviceRecord& device : found) {
            if (ModelOf(device) == options.model)
                devices->push_back(device);
        }
    }
    // True even when nothing matched; false only when the search could not start.
    return true;
}

// The answer to the older-firmware question: --yes, or a y on the terminal. Nothing waits for an answer
// when stdin is not a terminal: 2 then, as for a usage error; 0 to go on; 1 for No.
int ConfirmOlder(bool yes) {
    // The question is built from the caption and text that the dialog uses for this case.
    const std::string question = std::string(upgrade::FirmwareChoice_Caption(upgrade::FirmwareChoice::kOlderAsk)) +
                                 ": " + upgrade::FirmwareChoice_Text(upgrade::FirmwareChoice::kOlderAsk);
    // The question is still written to stderr with the --yes answer, so a log shows what was
    // confirmed.
    if (yes) {
        std::fprintf(stderr, "%s [--yes: Yes]\n", question.c_str());
        return 0;
    }
    // Nothing can be read without a terminal on stdin, so the missing --yes is treated like a
    // usage error.
    if (!isatty(STDIN_FILENO)) {
        std::fprintf(stderr, "%s\nNot upgraded: confirm the older firmware with --yes (stdin is not a terminal "
                             "to ask).\n",
                     question.c_str());
        return 2;
    }
    // Anything but a yes from ReadTerminalYes gives 1, so the file is refused.
    return ReadTerminalYes(question + " [y/N] ") ? 0 : 1;
}

// The word for the JSON "state" field. Any state not listed, such as a device never started, reads
// "not_started".
const char* StateName(upgrade::UpgradeDeviceState state) {
    switch (state) {
    case upgrade::UpgradeDeviceState::kSucceeded:
        return "upgraded";
    case upgrade::UpgradeDeviceState::kFailed:
        return "failed";
    case upgrade::UpgradeDeviceState::kNotConnected:
        return "not_connected";
    default:
        return "not_started";
    }
}

// Prints one JSON object: the totals, then one entry per batch device, then one entry per MAC that
// did not answer.
void PrintJsonSummary(const UpgradeOptions& options, const std::string& version, const upgrade::CUpgradeBatch& batch,
                      const std::vector<std::string>& missing) {
    const upgrade::UpgradeBatchCounts counts = batch.Counts();
    const std::vector<upgrade::UpgradeDeviceOutcome> outcomes = batch.Outcomes();
    // upgraded is finished minus failed, and not_connected is batch devices minus connected. With
    // 5 devices, 4 connected, 4 finished and 1 failed, this gives upgraded 3, failed 1 and
    // not_connected 1.
    std::printf("{\"firmware\": %s, \"version\": %s, \"connected\": %u, \"upgraded\": %u, \"failed\": %u, "
                "\"not_connected\": %zu, \"not_found\": %zu, \"devices\": [",
                JsonString(options.firmware).c_str(), JsonString(version).c_str(), counts.connected,
                counts.finished - counts.failed, counts.failed,
                batch.Devices().size() - counts.connected, missing.size());
    const char* separator = "";
    // Outcomes and batch.Devices() are read at the same index, so entry i of each describes the
    // same device.
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const DeviceRecord& device = batch.Devices()[i];
        const int32_t code = outcomes[i].result;
        // A connect failure carries a server-keeper code, so it is explained with
        // ServerKeeperResult_Text; every other code is explained with UpgradeDevice_ResultText.
        const bool connectFailure = outcomes[i].state == upgrade::UpgradeDeviceState::kNotConnected;
        std::printf("%s\n  {\"mac\": %s, \"ip\": %s, \"state\": \"%s\", \"result\": %s, \"text\": %s}", separator,
                    JsonString(MacText(device.mac)).c_str(), JsonString(device.ipText).c_str(),
                    StateName(outcomes[i].state), JsonString(CodeHex(code)).c_str(),
                    JsonString(connectFailure ? ServerKeeperResult_Text(code) : upgrade::UpgradeDevice_ResultText(code))
                        .c_str());
        // Shared by both loops, so every entry but the first is preceded by a comma.
        separator = ",";
    }
    // A device that never answered has no address and no code, so ip and result are null.
    for (const std::string& mac : missing) {
        std::printf("%s\n  {\"mac\": %s, \"ip\": null, \"state\": \"not_found\", \"result\": null, \"text\": %s}",
                    separator, JsonString(mac).c_str(), JsonString("the device did not answer the search").c_str());
        separator = ",";
    }
    std::printf("\n]}\n");
}

// The device library, one prompter per device (each offers the given password once, to its own device), and
// the keeper of the first device: made for the checks, then handed to the batch rather than logged in twice.
class CUpgradeRun {
  public:
    // With --back-within, UpgradeLib_WaitsWithin shares the bound, in milliseconds, among the
    // waits: 10 s is passed as 10000. Without it, the waits keep their own durations.
    explicit CUpgradeRun(const UpgradeOptions& options) : options_(options) {
        if (options.backWithinSeconds)
            UpgradeLib_WaitsWithin(options.backWithinSeconds * 1000u, &upgradeOptions_.waits);
    }
    // The first keeper was made on controller_, so it is reset before the controller and the
    // service under it are released.
    ~CUpgradeRun() {
        firstKeeper_.reset();
        if (controller_)
            ServerController_Release(&controller_);
        if (service_)
            AsyncService_Release(&service_);
    }
    // A copy would release the same controller and service a second time in its destructor.
    CUpgradeRun(const CUpgradeRun&) = delete;
    CUpgradeRun& operator=(const CUpgradeRun&) = delete;

    // Must succeed before ConnectFirst or Connect, because both use controller_. The controller is
    // created only when the service started, and the first nonzero code is returned.
    int32_t Open() {
        ServerInterfaceVersion version{};
        ServerController_InitVersionInfo(&version);
        int32_t result = AsyncService_Initial(&service_, 1);
        if (result == 0)
            result = ServerController_Initial(&controller_, service_,
                                              static_cast<uint32_t>(upgrade::kMaxUpgradeDevices), 0, &version);
        // upgradeOptions_.service stays null: each device's run moves its data on a service of its own.
        return result;
    }

    // Logs in to the first device and loads its settings; 0 or the keeper's code.
    int32_t ConnectFirst(const DeviceRecord& device) {
        // Kept so that Connect can recognise this device by its MAC and reuse its keeper.
        first_ = device;
        ServerKeeperDescriptor descriptor = ServerKeeper_DescribeDevice(device, controller_);
        descriptor.userName = options_.device.user;
        // Services() adds a new prompter, so the first device gets its own, as every other device
        // does.
        return CServerKeeper::Create(descriptor, Services(), &firstKeeper_);
    }
    // False when there is no first keeper, which includes after Connect's callback has moved it
    // into the batch. For this reason RunUpgradeCommand reads it before the batch starts.
    bool DerivativeBrand() const { return firstKeeper_ && firstKeeper_->DerivativeBrand(); }

    // The callback captures this, so the run must outlive the batch that calls it.
    upgrade::UpgradeConnect Connect() {
        return [this](const DeviceRecord& device, std::unique_ptr<upgrade::IUpgradeTarget>* target) {
            // memcmp compares all bytes of the MAC. The match reuses the keeper that is already
            // logged in and loaded, so the first device is not logged in to twice.
            if (firstKeeper_ && std::memcmp(device.mac, first_.mac, sizeof device.mac) == 0) {
                *target = upgrade::UpgradeBatch_KeeperTarget(std::move(firstKeeper_), upgradeOptions_);
                return int32_t{0};
            }
            // Every other device gets a fresh keeper on the shared controller, with a prompter of
            // its own from Services().
            return upgrade::UpgradeBatch_KeeperConnect(controller_, Services(), options_.device.user,
                                                       upgradeOptions_)(device, target);
        };
    }

  private:
    ServerKeeperServices Services() {
        // The prompter is held by unique_ptr, so the pointer given out stays valid as the vector
        // grows. The password is offered only when one was given.
        prompters_.push_back(std::make_unique<CCliPrompter>(
            false, options_.device.passwordGiven ? std::optional<std::string>(options_.device.password)
                                                 : std::nullopt));
        ServerKeeperServices services;
        services.prompter = prompters_.back().get();
        services.echoProbe = NetUtility_EchoProbe;
        // --timeout becomes the time allowed for each request of the keeper.
        services.waits.requestTimeoutMs = options_.device.timeoutMs;
        return services;
    }

    // A reference: the options must outlive the run, as they do in RunUpgradeCommand.
    const UpgradeOptions& options_;
    AsyncService* service_ = nullptr;
    ServerController* controller_ = nullptr;
    // Shared by every device's target. Only its waits are changed, in the constructor.
    upgrade::DeviceUpgradeOptions upgradeOptions_;
    std::vector<std::unique_ptr<CCliPrompter>> prompters_;
    DeviceRecord first_{};
    std::unique_ptr<CServerKeeper> firstKeeper_;
};

// The checks of the file against the first device: 0 to go on, else the exit status. Refusals are told
// with the dialog's texts.
int AcceptFirmware(const std::string& version, const DeviceRecord& first, bool derivativeBrand, bool yes) {
    // Only two choices let the upgrade go on: kAccept goes on at once, and kOlderAsk goes on after
    // a confirmation. Every other choice is a refusal with exit status 1.
    const upgrade::FirmwareChoice choice = upgrade::CheckFirmwareChoice(version, first.deviceName, derivativeBrand);
    if (choice == upgrade::FirmwareChoice::kAccept)
        return 0;
    if (choice == upgrade::FirmwareChoice::kOlderAsk)
        return ConfirmOlder(yes);
    std::fprintf(stderr, "%s: %s\n(firmware %s, device %s)\n", upgrade::FirmwareChoice_Caption(choice),
                 upgrade::FirmwareChoice_Text(choice), TerminalText(version).c_str(),
                 TerminalText(first.deviceName).c_str());
    return 1;
}

} // namespace

int RunUpgradeCommand(int argc, char** argv) {
    UpgradeOptions options;
    bool done = false;
    // After --help, ParseOptions returns 0 with done set, so that path also ends here with status
    // 0.
    if (int status = ParseOptions(argc, argv, &options, &done); status != 0 || done)
        return status;

    UpgradeFirmwareInfo info;
    std::string version;
    // The file is read before any search, so an unreadable file ends the run without searching.
    if (const int32_t result = upgrade::IdentifyFirmwareFile(options.firmware, &info, &version)) {
        std::fprintf(stderr, "setrova-cli upgrade: %s: %s (%s)\n%s: %s\n", TerminalText(options.firmware).c_str(),
                     UpgradeResult_Text(result), CodeHex(result).c_str(),
                     upgrade::FirmwareChoice_Caption(upgrade::FirmwareChoice::kInvalid),
                     upgrade::FirmwareChoice_Text(upgrade::FirmwareChoice::kInvalid));
        return 1;
    }

    std::vector<DeviceRecord> devices;
    std::vector<std::string> missing;
    // False only when the search could not start. A MAC that went unanswered does not stop the
    // run.
    if (!FindDevices(options, &devices, &missing))
        return 1;
    for (const std::string& mac : missing)
        std::fprintf(stderr, "setrova-cli upgrade: %s: the device did not answer the search\n", mac.c_str());
    if (devices.empty()) {
        std::fprintf(stderr, "setrova-cli upgrade: no device to upgrade\n");
        return 1;
    }
    // Each device is compared with the first one. A --mac list that mixes models is refused with
    // status 2 before any login.
    for (const DeviceRecord& device : devices) {
        if (ModelOf(device) != ModelOf(devices[0])) {
            std::fprintf(stderr, "Upgrade Firmware: To upgrade firmware for multiple devices, please select the "
                                 "devices with the same model name.\n");
            return 2;
        }
    }
    // Checked before any connection: a search that matches more devices than this ends with status
    // 2.
    if (devices.size() > upgrade::kMaxUpgradeDevices) {
        std::fprintf(stderr, "Upgrade Firmware: At most 16 devices can be upgraded simutaneously.\n");
        return 2;
    }

    // Declared before the batch, so it is destroyed after it; the batch's connect callback points
    // into it.
    CUpgradeRun run(options);
    if (const int32_t result = run.Open())
        return ReportDeviceFailure("upgrade", "cannot start the device library", result);
    // The derivative-brand flag comes from the first device's loaded settings, as the main dialog takes it.
    if (const int32_t result = run.ConnectFirst(devices[0])) {
        std::fprintf(stderr, "setrova-cli upgrade: %s: no connection to the first device: %s (%s)\n",
                     MacText(devices[0].mac).c_str(), ServerKeeperResult_Text(result), CodeHex(result).c_str());
        return 1;
    }
    if (int status = AcceptFirmware(version, devices[0], run.DerivativeBrand(), options.yes))
        return status;

    CCliPrompter batchPrompter(false, std::nullopt);
    // Bars are drawn only when stderr is a terminal. With --json, event lines go to stderr, so
    // stdout holds nothing but the JSON object.
    CUpgradeReport report(devices, isatty(STDERR_FILENO) != 0, options.json ? stderr : stdout);
    upgrade::CUpgradeBatch batch(devices, options.firmware, &batchPrompter, run.Connect(), &report);
    // The outcomes and counts below are read only after Wait has returned.
    batch.Start();
    batch.Wait();

    if (options.json) {
        PrintJsonSummary(options, version, batch, missing);
    } else {
        for (const PromptMessage& message : upgrade::UpgradeBatch_Summary(batch.Devices(), batch.Outcomes()))
            std::printf("%s: %s\n", message.caption.c_str(), message.text.c_str());
    }
    const upgrade::UpgradeBatchCounts counts = batch.Counts();
    // A missing MAC alone makes the status 1. For example, 3 devices all upgraded while one --mac
    // went unanswered gives 1.
    const bool allUpgraded = missing.empty() && counts.connected == devices.size() && counts.failed == 0;
    return allUpgraded ? 0 : 1;
}
