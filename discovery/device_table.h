// The application's table of discovered devices: one entry per MAC, merged from the replies that the search
// controller posts. GUI-free: the GUI and the CLI learn of changes through IDeviceTableListener.
#ifndef SETROVA_DISCOVERY_DEVICE_TABLE_H
#define SETROVA_DISCOVERY_DEVICE_TABLE_H

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "discovery/device_record.h"

// Told of every change the merge makes. Called on the merging thread while the table's lock is held, so
// the calls arrive in table order; an implementation only records or posts the index (the GUI posts it to
// the main dialog) and may read the table again (the lock is recursive).
class IDeviceTableListener {
  public:
    virtual ~IDeviceTableListener() = default;
    virtual void OnDeviceAdded(size_t index) = 0;
    virtual void OnDeviceUpdated(size_t index) = 0;
};

class CDeviceTable {
  public:
    enum class MergeResult {
        kFiltered, // the name carries no brand tag: dropped, no event
        kAdded,    // a new MAC: appended, OnDeviceAdded
        kUpdated,  // a known MAC with a routable address: replaced, OnDeviceUpdated
        kKept,     // a known MAC with a link-local address: nothing changed, no event
        kFull,     // a new MAC while the table holds kMaxDevices entries: dropped, no event
    };

    // Every reply with a new MAC would otherwise add an entry, and forged replies cost nothing to send: the
    // table stops growing at this many devices, far above any real site's.
    static constexpr size_t kMaxDevices = 65536;

    // The listener, when given, must outlive the table.
    explicit CDeviceTable(IDeviceTableListener* listener = nullptr) : listener_(listener) {}

    // A device is listed only if its name contains one of these tags (each cut to four characters).
    void AddBrandTag(const std::string& tag);
    // When set, the brand filter passes every device.
    void SetShowEveryDevice(bool show);
    bool ShowEveryDevice() const;

    // Merges one reply: legacy model correction, brand filter, then one entry per MAC where a routable
    // address replaces a link-local one and never the reverse.
    MergeResult Merge(const DeviceRecord& reply);
    // Empties the table and resets the added-counter.
    void Clear();

    size_t Count() const;
    // A copy of entry `index`; false when there is none.
    bool GetEntry(size_t index, DeviceRecord* out) const;
    std::vector<DeviceRecord> Entries() const;

  private:
    bool PassesBrandFilter(const char* deviceName) const;

    mutable std::recursive_mutex lock_;
    IDeviceTableListener* listener_;
    std::vector<DeviceRecord> entries_;
    // Where each MAC's entry is, so that a merge costs the same with one device or with kMaxDevices.
    std::unordered_map<uint64_t, size_t> indexByMac_;
    size_t addedCounter_ = 0;
    std::vector<std::string> brandTags_;
    bool showEveryDevice_ = false;
};

#endif
