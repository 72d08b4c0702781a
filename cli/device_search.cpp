/*
 * Finds devices through the discovery module. MAC text is normalised to twelve upper-case hex
 * digits, a search aimed at one MAC runs until that device answers or a deadline passes, and a
 * search already started can be collected for a fixed time. Both timed loops wait on the result
 * queue for at most the time left, merge each record into a device table and stop the search
 * afterwards. The result is read from the table, so it is the merged entry.
 */
#include "cli/device_search.h"

#include <cctype>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "discovery/device_table.h"
#include "discovery/drm_result.h"
#include "discovery/drm_wire.h"
#include "discovery/search_controller.h"
#include "discovery/search_result_queue.h"

bool DeviceSearch_NormaliseMac(const char* text, std::string* out) {
    constexpr size_t kSeparatedLength = 17;
    std::string digits = text;
    // Only 17-character text is taken as separated. The separator is read at position 2 and every
    // third character must match it, so "00-11:22-33-44-55" is refused. Text of any other length
    // goes straight to the hex check.
    if (digits.size() == kSeparatedLength) {
        const char separator = digits[2];
        if (separator != '-' && separator != ':')
            return false;
        std::string joined;
        for (size_t i = 0; i < kSeparatedLength; ++i) {
            if (i % 3 != 2)
                joined += digits[i];
            else if (digits[i] != separator)
                return false;
        }
        digits = joined;
    }
    // Upper-casing comes before the check; DRMWire_MacTextToBytes alone decides validity, and its
    // bytes are not used.
    for (char& c : digits)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    uint8_t mac[6];
    if (DRMWire_MacTextToBytes(digits.c_str(), mac) != DRM_OK)
        return false;
    *out = digits;
    return true;
}

bool DeviceSearch_FindByMac(const std::string& mac12, double seconds, DeviceRecord* out, std::string* error) {
    uint8_t mac[6];
    if (DRMWire_MacTextToBytes(mac12.c_str(), mac) != DRM_OK) {
        *error = "not a MAC address";
        return false;
    }
    CSearchResultQueue queue;
    CDeviceTable table;
    // The user named the device: it is taken whatever its name.
    table.SetShowEveryDevice(true);
    CSearchController controller;
    // StartSearch runs only after CreateSearch succeeds, and either failure is reported with the
    // discovery module's text.
    int32_t result = controller.CreateSearch(&queue);
    if (!result)
        result = controller.StartSearch(mac12.c_str());
    if (result) {
        *error = std::string("cannot search for the device: ") + DRMResult_Text(result);
        return false;
    }
    using Clock = std::chrono::steady_clock;
    // Going through duration<double> keeps fractional seconds, so 1.5 gives a deadline 1500 ms
    // away.
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    bool found = false;
    for (Clock::time_point now = Clock::now(); !found && now < deadline; now = Clock::now()) {
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        // The wait is floored at 1 ms so that a sub-millisecond remainder is not cut to a zero
        // wait. The loop ends as soon as a record with the wanted MAC arrives.
        if (std::unique_ptr<DeviceRecord> record = queue.Take(std::max(wait, std::chrono::milliseconds(1)))) {
            table.Merge(*record);
            found = std::equal(mac, mac + 6, record->mac);
        }
    }
    controller.StopSearch();
    // The table is searched rather than the last record, so what is returned is the merged entry.
    for (const DeviceRecord& record : table.Entries()) {
        if (std::equal(mac, mac + 6, record.mac)) {
            *out = record;
            return true;
        }
    }
    *error = "the device did not answer the search";
    return false;
}

void DeviceSearch_Collect(CSearchController& controller, CSearchResultQueue& queue, CDeviceTable& table,
                          double seconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (Clock::time_point now = Clock::now(); now < deadline; now = Clock::now()) {
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        if (std::unique_ptr<DeviceRecord> record = queue.Take(std::max(wait, std::chrono::milliseconds(1))))
            table.Merge(*record);
    }
    controller.StopSearch();
    // Zero waits after StopSearch empty the queue, keeping records that arrived before the search
    // stopped.
    while (std::unique_ptr<DeviceRecord> record = queue.Take(std::chrono::milliseconds(0)))
        table.Merge(*record);
}
