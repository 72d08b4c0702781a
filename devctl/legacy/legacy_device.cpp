/*
 * Holds one legacy device's configuration text, in memory and in a work file, and runs its loads
 * and saves one at a time. A LongOperation marks the device busy under the lock. The network part
 * of a load or save then runs without the lock, and its results are stored back under it. Value
 * reads and writes take only the lock, and a write is refused while busy. Keep is the one step
 * that makes a text current, and it writes the work file first.
 */
#include "devctl/legacy/legacy_device.h"

#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "base/os_result.h"
#include "devctl/legacy/config_ini.h"
#include "devctl/legacy/config_loader.h"
#include "devctl/legacy/legacy_work_file.h"

struct LegacyDevice {
    // Copied once at open and read without the lock, since nothing changes it afterwards.
    ServerInfo info;
    uint32_t ftpPort = 0; // learned; 0 while none is known
    std::mutex lock;      // guards everything below
    bool busy = false;
    // True only after Keep has succeeded. A save that could not connect clears it again.
    bool loaded = false;
    std::string config;
    LegacyWorkFile workFile;
};

namespace {

// Holds the device's busy flag for one long operation; taken() is false when another one runs.
class LongOperation {
  public:
    // busy is set whether or not it was already set. taken_ records whether this operation found
    // it clear, so the destructor clears the flag only for the operation that took it.
    explicit LongOperation(LegacyDevice* device) : device_(device) {
        std::lock_guard<std::mutex> hold(device_->lock);
        taken_ = !device_->busy;
        device_->busy = true;
    }
    ~LongOperation() {
        if (!taken_)
            return;
        std::lock_guard<std::mutex> hold(device_->lock);
        device_->busy = false;
    }
    bool taken() const { return taken_; }

  private:
    LegacyDevice* device_;
    bool taken_ = false;
};

// Runs `work` as the device's one long operation: LEGACY_E_BUSY while another one runs.
template <typename Work> int32_t AsLongOperation(LegacyDevice* device, Work work) {
    if (!device)
        return OS_E_BAD_ARGUMENT;
    LongOperation operation(device);
    // While a save runs, a second load or save gets LEGACY_E_BUSY and never reaches the device.
    return operation.taken() ? work() : LEGACY_E_BUSY;
}

// Makes `text` the device's configuration, in memory and in the work file; called with the lock held.
int32_t Keep(LegacyDevice* device, std::string text) {
    // config and loaded change only after the file write succeeds. If the write fails, the
    // previous text and flag stay as they were.
    const int32_t written = device->workFile.Write(text);
    if (written)
        return written;
    device->config = std::move(text);
    device->loaded = true;
    return OS_OK;
}

// A save whose FTP connection failed: the device was not reached, or refused the login.
bool ConnectionFailed(int32_t result) {
    // Only these three codes count as a failure to connect. Any other failed save keeps the work
    // file and the text.
    return result == LEGACY_TRANSPORT_E_OPEN || result == LEGACY_E_FTP_REFUSED ||
           result == LEGACY_E_FTP_TIMEOUT;
}

} // namespace

int32_t LegacyDevice_Open(const ServerInfo* info, LegacyDevice** outDevice) {
    if (!info || !outDevice)
        return OS_E_BAD_ARGUMENT;
    *outDevice = new (std::nothrow) LegacyDevice();
    if (!*outDevice)
        return OS_E_OUT_OF_MEMORY;
    (*outDevice)->info = *info;
    return OS_OK;
}

int32_t LegacyDevice_Close(LegacyDevice** device) {
    if (!device || !*device)
        return OS_E_BAD_ARGUMENT;
    delete *device; // its work file goes with it
    *device = nullptr;
    return OS_OK;
}

namespace {

int32_t LoadConfig(LegacyDevice* device) {
    // The port is read under the lock. The network load then runs unlocked, so GetFtpPort and
    // GetConfigValue are not held up meanwhile, while busy keeps other loads and saves out.
    uint32_t port;
    {
        std::lock_guard<std::mutex> hold(device->lock);
        port = device->ftpPort;
    }
    std::string text;
    const int32_t result = LegacyConfig_Load(&device->info, &port, &text);
    std::lock_guard<std::mutex> hold(device->lock);
    // The port is stored even when the load fails, so a port learned from a setup page before a
    // failed FTP attempt is kept.
    device->ftpPort = port;
    return result ? result : Keep(device, std::move(text));
}

int32_t SaveConfig(LegacyDevice* device) {
    std::string path;
    uint32_t port;
    {
        std::lock_guard<std::mutex> hold(device->lock);
        if (!device->workFile.Exists())
            return LEGACY_E_NOT_OPENED;
        // The tidied text replaces both the memory copy and the work file before sending, so the
        // file that goes out is the tidied one.
        const int32_t written = Keep(device, ConfigIni_TidyLineEnds(device->config));
        if (written)
            return written;
        path = device->workFile.path();
        port = LegacyConfig_SavePort(device->ftpPort, device->config);
    }
    // The path is a copy taken under the lock, and the send runs without the lock.
    const int32_t result = LegacyConfig_Send(&device->info, port, path.c_str());
    if (ConnectionFailed(result)) {
        // The configuration must be loaded again before the next save.
        std::lock_guard<std::mutex> hold(device->lock);
        device->workFile.Remove();
        device->config.clear();
        device->loaded = false;
    }
    return result;
}

} // namespace

int32_t LegacyDevice_LoadConfig(LegacyDevice* device) {
    return AsLongOperation(device, [device] { return LoadConfig(device); });
}

int32_t LegacyDevice_SaveConfig(LegacyDevice* device) {
    return AsLongOperation(device, [device] { return SaveConfig(device); });
}

int32_t LegacyDevice_GetConfigValue(LegacyDevice* device, const char* section, const char* item,
                                    int32_t index, char* value, uint32_t* inOutSize) {
    if (!device || !section || !item || !value || !inOutSize || *inOutSize == 0)
        return OS_E_BAD_ARGUMENT;
    // The value is set to "" first, so every failure below leaves an empty string.
    value[0] = '\0';
    std::string found;
    {
        std::lock_guard<std::mutex> hold(device->lock);
        if (!device->loaded)
            return LEGACY_E_NOT_OPENED;
        const int32_t result = ConfigIni_GetValue(device->config, section, item, index, &found);
        if (result)
            return result;
    }
    const uint32_t size = *inOutSize;
    *inOutSize = static_cast<uint32_t>(found.size() + 1);
    if (found.size() + 1 > size)
        return OS_E_BAD_ARGUMENT;
    std::memcpy(value, found.c_str(), found.size() + 1);
    return OS_OK;
}

int32_t LegacyDevice_SetConfigValue(LegacyDevice* device, const char* section, const char* item,
                                    int32_t index, const char* value) {
    if (!device || !section || !item || !value)
        return OS_E_BAD_ARGUMENT;
    std::lock_guard<std::mutex> hold(device->lock);
    // Loads and saves replace or send the text outside the lock, so a change is refused while one
    // runs. A read is not refused, and it sees the previous text.
    if (device->busy)
        return LEGACY_E_BUSY;
    if (!device->loaded)
        return LEGACY_E_NOT_OPENED;
    // The change is made on a copy, so a failed ConfigIni_SetValue or work-file write leaves the
    // configuration as it was.
    std::string changed = device->config;
    const int32_t result = ConfigIni_SetValue(&changed, section, item, index, value);
    return result ? result : Keep(device, std::move(changed));
}

int32_t LegacyDevice_GetFtpPort(LegacyDevice* device, uint32_t* outPort) {
    if (!device || !outPort)
        return OS_E_BAD_ARGUMENT;
    // The lock is needed because LoadConfig writes the port from another thread.
    std::lock_guard<std::mutex> hold(device->lock);
    *outPort = device->ftpPort;
    return OS_OK;
}
