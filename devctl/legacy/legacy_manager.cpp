// A legacy device behind one manager: its open with the ServerInfo, and its parameters through the name
// table and "config.ini".
#include "devctl/legacy/legacy_manager.h"

#include <stdio.h>
#include <string.h>

#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "base/os_result.h"
#include "devctl/legacy/config_ini.h"
#include "devctl/legacy/legacy_command.h"
#include "devctl/legacy/legacy_device.h"
#include "devctl/legacy/legacy_identity.h"
#include "devctl/legacy/legacy_items.h"
#include "devctl/legacy/legacy_names.h"

// loaded tells whether the device's configuration has been loaded since the current open. The
// identity is the one read at that open.
struct LegacyManager {
    std::mutex lock; // serialises the manager's calls: an open replaces the device the others work on
    ServerInfo info{};
    LegacyDevice* device = nullptr;
    LegacyIdentity identity{};
    bool loaded = false;
};

namespace {

using Hold = std::lock_guard<std::mutex>;

bool IsUtf8Continuation(char c) {
    // Continuation bytes of UTF-8 have the form 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Copies `text` into the caller's buffer as a parameter-API read does: whole characters as far as they
// fit, *inOutSize set to the length of the value.
int32_t CopyOut(const std::string& text, char* value, uint32_t* inOutSize) {
    // The caller guarantees *inOutSize is at least 1. On return it holds the value's length
    // without the NUL, even when the value is cut.
    const size_t room = *inOutSize - 1;
    *inOutSize = static_cast<uint32_t>(text.size());
    if (text.size() <= room) {
        memcpy(value, text.c_str(), text.size() + 1);
        return OS_OK;
    }
    size_t end = room;
    // Stepping back to a lead byte keeps characters whole. For example, "héllo" is 6 bytes; with
    // size 3 the byte at position 2 is a continuation, so only "h" is copied, *inOutSize becomes
    // 6, and LEGACY_E_VALUE_CUT is returned.
    while (end > 0 && IsUtf8Continuation(text[end]))
        --end;
    memcpy(value, text.data(), end);
    value[end] = '\0';
    return LEGACY_E_VALUE_CUT;
}

int32_t EnsureLoaded(LegacyManager* manager) {
    if (!manager->device)
        return LEGACY_E_NOT_OPENED;
    if (manager->loaded)
        return OS_OK;
    const int32_t result = LegacyDevice_LoadConfig(manager->device);
    // Only a successful load sets the flag, so a failed load is tried again on the next access.
    manager->loaded = result == OS_OK;
    return result;
}

// Where parameter `name` lives in "config.ini" on this device's family.
int32_t Locate(const LegacyManager* manager, const char* name, const LegacyItem** item, int32_t* index,
               int32_t* code) {
    // The device's family decides which item code and index a name translates to.
    int32_t result = LegacyNames_Translate(name, manager->identity.family, code, index);
    if (result)
        return result;
    *item = LegacyItems_Find(*code);
    if (!*item)
        return LEGACY_E_NAME_NOT_IN_TABLE;
    // An item that is not indexed ignores any index the name carried.
    if (!(*item)->indexed)
        *index = CONFIG_INI_NO_INDEX;
    return OS_OK;
}

// The stored value of an item, however long it is.
int32_t ReadStored(LegacyManager* manager, const LegacyItem& item, int32_t index, std::string* text) {
    std::vector<char> buffer(256);
    uint32_t size = static_cast<uint32_t>(buffer.size());
    int32_t result =
        LegacyDevice_GetConfigValue(manager->device, item.section, item.item, index, buffer.data(), &size);
    // A needed size larger than the buffer marks the too-small case, as opposed to other
    // OS_E_BAD_ARGUMENT results. The second call gets a buffer of exactly that size, NUL included.
    if (result == OS_E_BAD_ARGUMENT && size > buffer.size()) {
        buffer.resize(size);
        result =
            LegacyDevice_GetConfigValue(manager->device, item.section, item.item, index, buffer.data(), &size);
    }
    if (result == OS_OK)
        text->assign(buffer.data());
    return result;
}

// A name the table cannot translate may still name a group of the list: its members are the answer. A group
// without members is no group, and the device has no parameter of that name.
int32_t ListGroup(const char* name, char* value, uint32_t* inOutSize) {
    const int32_t result = LegacyNames_ListGroup(name, value, inOutSize);
    if (result == OS_OK && value[0] == '\0')
        return LEGACY_E_UNKNOWN_NAME;
    return result;
}

} // namespace

int32_t LegacyManager_Create(LegacyManager** outManager) {
    if (!outManager)
        return OS_E_BAD_ARGUMENT;
    *outManager = new (std::nothrow) LegacyManager;
    return *outManager ? OS_OK : OS_E_OUT_OF_MEMORY;
}

int32_t LegacyManager_Destroy(LegacyManager** manager) {
    if (!manager || !*manager)
        return OS_E_BAD_ARGUMENT;
    if ((*manager)->device)
        LegacyDevice_Close(&(*manager)->device);
    delete *manager;
    *manager = nullptr;
    return OS_OK;
}

int32_t LegacyManager_SetServerInfo(LegacyManager* manager, const ServerInfo* info) {
    if (!manager || !info)
        return OS_E_BAD_ARGUMENT;
    Hold hold(manager->lock);
    // The settings are only stored. They take effect at the next LegacyManager_Open.
    manager->info = *info;
    return OS_OK;
}

int32_t LegacyManager_Open(LegacyManager* manager) {
    if (!manager)
        return OS_E_BAD_ARGUMENT;
    Hold hold(manager->lock);
    LegacyIdentity identity;
    // The identity is read before anything is replaced, so a failed read or device open leaves the
    // previous device, identity and loaded flag in place.
    int32_t result = LegacyIdentity_Read(&manager->info, &identity);
    if (result)
        return result;
    LegacyDevice* device = nullptr;
    if ((result = LegacyDevice_Open(&manager->info, &device)))
        return result;
    // The old device is closed only once the new one exists, and loaded is reset so the next
    // access loads from the new device.
    if (manager->device)
        LegacyDevice_Close(&manager->device);
    manager->device = device;
    manager->identity = identity;
    manager->loaded = false;
    return OS_OK;
}

int32_t LegacyManager_GetModelName(LegacyManager* manager, char* modelName, uint32_t modelNameSize) {
    if (!manager || !modelName || modelNameSize == 0)
        return OS_E_BAD_ARGUMENT;
    Hold hold(manager->lock);
    if (!manager->device)
        return LEGACY_E_NOT_OPENED;
    // snprintf cuts the name to fit modelNameSize and always ends it with a NUL.
    snprintf(modelName, modelNameSize, "%s", manager->identity.modelName);
    return OS_OK;
}

int32_t LegacyManager_Load(LegacyManager* manager) {
    if (!manager)
        return OS_E_BAD_ARGUMENT;
    Hold hold(manager->lock);
    // Clearing the flag first forces a fresh download, even if a configuration is already loaded.
    manager->loaded = false;
    return EnsureLoaded(manager);
}

int32_t LegacyManager_Update(LegacyManager* manager) {
    if (!manager)
        return OS_E_BAD_ARGUMENT;
    Hold hold(manager->lock);
    if (!manager->device)
        return LEGACY_E_NOT_OPENED;
    const int32_t result = LegacyDevice_SaveConfig(manager->device);
    // A save that could not connect (or found no work file) leaves the device without its configuration:
    // the next access loads it again.
    if (result == LEGACY_E_NOT_OPENED || result == LEGACY_TRANSPORT_E_OPEN || result == LEGACY_E_FTP_REFUSED ||
        result == LEGACY_E_FTP_TIMEOUT)
        manager->loaded = false;
    return result;
}

int32_t LegacyManager_GetValue(LegacyManager* manager, const char* name, char* value, uint32_t* inOutSize) {
    if (!manager || !name || !value || !inOutSize || *inOutSize == 0)
        return OS_E_BAD_ARGUMENT;
    Hold hold(manager->lock);
    // The value is set to "" first, so it is empty on every early return except the group listing.
    value[0] = '\0';
    const LegacyItem* item = nullptr;
    int32_t index = 0, code = 0;
    int32_t result = Locate(manager, name, &item, &index, &code);
    // Only a name missing from the item table falls back to a group listing. Any other translation
    // failure is returned as it is.
    if (result == LEGACY_E_NAME_NOT_IN_TABLE)
        return ListGroup(name, value, inOutSize);
    // The name is located before loading, so an unknown name never starts a download.
    if (result || (result = EnsureLoaded(manager)))
        return result;
    std::string stored;
    if ((result = ReadStored(manager, *item, index, &stored)))
        return result;
    return CopyOut(LegacyNames_ValueForRead(code, stored.c_str()), value, inOutSize);
}

int32_t LegacyManager_SetValue(LegacyManager* manager, const char* name, const char* value, int mustExist) {
    if (!manager || !name || !value)
        return OS_E_BAD_ARGUMENT;
    Hold hold(manager->lock);
    const LegacyItem* item = nullptr;
    int32_t index = 0, code = 0;
    int32_t result = Locate(manager, name, &item, &index, &code);
    if (result || (result = EnsureLoaded(manager)))
        return result;
    std::string stored;
    // A missing item is allowed when mustExist is 0. LegacyNames_ValueForWrite then gets null as
    // the previous value.
    const int32_t readResult = ReadStored(manager, *item, index, &stored);
    if (mustExist && readResult)
        return readResult;
    return LegacyDevice_SetConfigValue(
        manager->device, item->section, item->item, index,
        LegacyNames_ValueForWrite(readResult ? nullptr : stored.c_str(), value));
}

int32_t LegacyManager_SendCommand(LegacyManager* manager, const char* url, int post, char* reply,
                                  uint32_t* inOutSize) {
    if (!manager)
        return OS_E_BAD_ARGUMENT;
    Hold hold(manager->lock);
    if (!manager->device)
        return LEGACY_E_NOT_OPENED;
    // The command uses the manager's current ServerInfo, and needs an open device even though it
    // does not use it.
    return LegacyCommand_Send(&manager->info, url, post, reply, inOutSize);
}
