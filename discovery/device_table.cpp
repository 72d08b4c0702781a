/*
 * Keeps one DeviceRecord per MAC behind one recursive mutex. Merge terminates the reply's texts
 * and corrects legacy names, then applies the brand filter under the lock. It then finds the entry
 * through the MAC-keyed index or appends a new one, and tells the listener while the lock is still
 * held. Clear empties the entries and the index together, so every index value stays a valid
 * position.
 */
#include "discovery/device_table.h"

#include <cstring>

#include "brand/brand.h"

namespace {

constexpr size_t kBrandTagLength = 4;
constexpr char kLinkLocalPrefix[] = "169.254";

bool IsLinkLocal(const char* ipText) {
    return std::strncmp(ipText, kLinkLocalPrefix, sizeof kLinkLocalPrefix - 1) == 0;
}

// The six MAC bytes as one number, the key of the table's index.
uint64_t MacKey(const uint8_t (&mac)[6]) {
    // Packs the bytes big-endian into the low 48 bits: 00-11-22-AA-BB-CC gives 0x001122AABBCC, so
    // distinct MACs give distinct keys.
    uint64_t key = 0;
    for (uint8_t byte : mac)
        key = key << 8 | byte;
    return key;
}

} // namespace

void CDeviceTable::AddBrandTag(const std::string& tag) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // A tag shorter than four characters is kept whole. An empty tag matches every name, because
    // strstr finds an empty string anywhere.
    brandTags_.push_back(tag.substr(0, kBrandTagLength));
}

void CDeviceTable::SetShowEveryDevice(bool show) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    showEveryDevice_ = show;
}

bool CDeviceTable::ShowEveryDevice() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return showEveryDevice_;
}

// Merge calls this with lock_ held. With no tags and showEveryDevice_ unset, every device is
// rejected.
bool CDeviceTable::PassesBrandFilter(const char* deviceName) const {
    if (showEveryDevice_)
        return true;
    for (const std::string& tag : brandTags_) {
        if (std::strstr(deviceName, tag.c_str()))
            return true;
    }
    return false;
}

CDeviceTable::MergeResult CDeviceTable::Merge(const DeviceRecord& reply) {
    DeviceRecord record = reply;
    // The record is outside input: make sure its texts end inside their fields before any string call.
    record.deviceName[DEVICE_NAME_SIZE - 1] = '\0';
    record.ipText[DEVICE_IP_TEXT_SIZE - 1] = '\0';
    brand::CorrectLegacyModelName(record.deviceName, DEVICE_NAME_SIZE);

    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!PassesBrandFilter(record.deviceName))
        return MergeResult::kFiltered;
    const uint64_t key = MacKey(record.mac);
    if (auto known = indexByMac_.find(key); known != indexByMac_.end()) {
        // An entry keeps the best address seen: a link-local reply never replaces what is there.
        if (IsLinkLocal(record.ipText))
            return MergeResult::kKept;
        // The record is replaced in place, so both the index and the entry's position stay
        // unchanged.
        entries_[known->second] = record;
        if (listener_)
            listener_->OnDeviceUpdated(known->second);
        return MergeResult::kUpdated;
    }
    // The limit applies only to new MACs; known devices still update when the table is full.
    if (entries_.size() >= kMaxDevices)
        return MergeResult::kFull;
    indexByMac_.emplace(key, entries_.size());
    entries_.push_back(record);
    // addedCounter_ grows with each append and is reset with the entries in Clear, so it equals
    // the new entry's position.
    size_t index = addedCounter_++;
    if (listener_)
        listener_->OnDeviceAdded(index);
    return MergeResult::kAdded;
}

void CDeviceTable::Clear() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    entries_.clear();
    indexByMac_.clear();
    addedCounter_ = 0;
}

size_t CDeviceTable::Count() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return entries_.size();
}

bool CDeviceTable::GetEntry(size_t index, DeviceRecord* out) const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (index >= entries_.size())
        return false;
    *out = entries_[index];
    return true;
}

std::vector<DeviceRecord> CDeviceTable::Entries() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // Returns a copy, so the caller can iterate it while other threads merge.
    return entries_;
}
