/*
 * Builds the user-facing texts of a batch upgrade by formatting fixed pieces with snprintf. Tr
 * passes each piece through the optional translator, and MacText renders a record's MAC. The
 * progress line, the summary, the connecting notice and the two errors are each assembled from
 * those. The summary walks the outcomes and the devices side by side by index, so the two vectors
 * must list the devices in the same order.
 */
#include "upgrade/upgrade_batch_text.h"

#include <cstdio>

namespace upgrade {
namespace {

// An empty std::function, which is the default nullptr argument, leaves the text unchanged.
std::string Tr(const TextTranslator& translate, const char* text) {
    return translate ? translate(text) : std::string(text);
}

std::string MacText(const DeviceRecord& device) {
    char mac[DEVICE_MAC_TEXT_SIZE];
    // Formats into a stack buffer of DEVICE_MAC_TEXT_SIZE, which is then copied into the returned
    // string.
    DeviceRecord_FormatMac(device.mac, mac);
    return mac;
}

// printf over std::string arguments, without a fixed-size buffer.
template <typename... Args> std::string Format(const char* format, Args... args) {
    // This first pass has a null buffer and only measures: snprintf returns the length the text
    // needs, not counting the terminator.
    const int length = std::snprintf(nullptr, 0, format, args...);
    // A negative length, which means a format error, gives an empty string.
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // The +1 lets snprintf write its terminating NUL into the slot that std::string keeps after
    // its characters. Arguments are passed by value, so callers hand over c_str() pointers rather
    // than strings.
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

} // namespace

std::string UpgradeBatch_ProgressText(const UpgradeBatchCounts& counts, const TextTranslator& translate) {
    const int connected = static_cast<int>(counts.connected);
    const int finished = static_cast<int>(counts.finished);
    // Takes the short line when every connected device has finished, for example 3 of 3. With
    // nothing connected, 0 equals 0 and the line reads "0/0".
    if (finished == connected)
        return Format("%d/%d %s", finished, connected, Tr(translate, N_("upgrades is completed.")).c_str());
    // Otherwise it takes the two-line form: with 3 connected and 1 finished it reads "1/3 upgrade
    // is completed. 2/3 is on going...".
    return Format("%s.\n%d/%d %s. %d/%d %s...", Tr(translate, N_("Firmware upgrade is in progress")).c_str(),
                  finished, connected, Tr(translate, N_("upgrade is completed")).c_str(), connected - finished,
                  connected, Tr(translate, N_("is on going")).c_str());
}

std::vector<PromptMessage> UpgradeBatch_Summary(const std::vector<DeviceRecord>& devices,
                                                const std::vector<UpgradeDeviceOutcome>& outcomes,
                                                const TextTranslator& translate) {
    std::vector<PromptMessage> messages;
    int connected = 0;
    int failed = 0;
    // Stops at the shorter vector, so any extra outcomes or devices are ignored.
    for (size_t i = 0; i < outcomes.size() && i < devices.size(); ++i) {
        // Devices that were never connected are skipped. kUpgrading and kSucceeded count as
        // connected but not as failed.
        if (outcomes[i].state == UpgradeDeviceState::kWaiting ||
            outcomes[i].state == UpgradeDeviceState::kNotConnected)
            continue;
        ++connected;
        if (outcomes[i].state != UpgradeDeviceState::kFailed)
            continue;
        ++failed;
        // Adds one error per failed device, in device order, ahead of the final information
        // message.
        messages.push_back(PromptError(
            Tr(translate, N_("Firmware upgrade")),
            Format("%s (MAC = %s ) %s!", Tr(translate, N_("Firmware upgrade for the device ")).c_str(),
                   MacText(devices[i]).c_str(), Tr(translate, N_("Failed")).c_str())));
    }
    // With 5 connected and 2 failed, this reports 3 succeeded and 2 failed. With no failure,
    // including when nothing was connected, it gives the all-succeeded text.
    if (failed > 0) {
        messages.push_back(PromptInformation(
            Tr(translate, N_("Upgrade Firmware")),
            Format("%s%d.\n%s%d.\n", Tr(translate, N_("The number of devices is upgraded successfully :")).c_str(),
                   connected - failed, Tr(translate, N_("The number of devices is upgraded failed :")).c_str(),
                   failed)));
    } else {
        messages.push_back(PromptInformation(Tr(translate, N_("Upgrade Firmware")),
                                             Tr(translate, N_("Firmware upgrade for all selected devices succeeded."))));
    }
    return messages;
}

std::string UpgradeBatch_ConnectingText(const DeviceRecord& device, const TextTranslator& translate) {
    return Format("%s (MAC = %s %s", Tr(translate, N_("Connecting to the device")).c_str(), MacText(device).c_str(),
                  Tr(translate, N_(")...")).c_str());
}

PromptMessage UpgradeBatch_ConnectError(const DeviceRecord& device, const TextTranslator& translate) {
    return PromptError(Tr(translate, N_("Connect error")),
                       Format(Tr(translate, N_("Cannot connect to the device %s. Ignore the upgrade of this device!"))
                                  .c_str(),
                              MacText(device).c_str()));
}

PromptMessage UpgradeBatch_ThreadError(const TextTranslator& translate) {
    return PromptError(Tr(translate, N_("Fatal Error")),
                       Tr(translate, N_("Insufficient resource when create new thread!")));
}

} // namespace upgrade
