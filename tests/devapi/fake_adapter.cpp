/*
 * Scripted inner device libraries: each adapter function records a text line on its Library and
 * returns the result its Script names. The controller handle is the Library itself, and each
 * manager handle is a heap FakeManager pointing back to it, so every manager-level function finds
 * its library through Of. The two tables differ only in InitialController, which reads gLibraries
 * at its template index; a Library must therefore be constructed, filling that slot, before its
 * table's InitialController is called, and a later Library with the same index takes the slot
 * over.
 */
#include "tests/devapi/fake_adapter.h"

#include <stdio.h>

namespace fake {
namespace {

struct FakeManager {
    Library* library;
};

Library* Of(void* innerManager) {
    return static_cast<FakeManager*>(innerManager)->library;
}

// Nothing is freed, because the controller is the Library itself.
int32_t ReleaseController(void** controller) {
    static_cast<Library*>(*controller)->Record("ReleaseController");
    *controller = nullptr;
    return 0;
}

// A nonzero openResult returns before allocating, so *out is untouched and openManagers, the count
// of live managers, does not grow.
int32_t OpenManager(void* controller, void*, void** out) {
    Library* library = static_cast<Library*>(controller);
    library->Record("OpenManager");
    if (library->script.openResult)
        return library->script.openResult;
    *out = new FakeManager{library};
    ++library->openManagers;
    return 0;
}

int32_t CloseManager(void** manager) {
    // The library is fetched before the manager is deleted, and the caller's pointer is cleared
    // afterward.
    Library* library = Of(*manager);
    library->Record("CloseManager");
    --library->openManagers;
    delete static_cast<FakeManager*>(*manager);
    *manager = nullptr;
    return 0;
}

int32_t ApplyServerInfo(void* manager) {
    Of(manager)->Record("ApplyServerInfo");
    return Of(manager)->script.applyResult;
}

int32_t SetServerInfo(void* manager, const ServerInfo* info, const char* probeQuery) {
    Of(manager)->Record("SetServerInfo " + std::string(info->user) + " [" + probeQuery + "]");
    // lastInfo keeps a copy of the whole structure, so a test can read the password it carried.
    Of(manager)->lastInfo = *info;
    return 0;
}

int32_t Connect(void* manager, char* modelName, uint32_t size) {
    Library* library = Of(manager);
    library->Record("Connect");
    if (library->script.connectResult)
        return library->script.connectResult;
    snprintf(modelName, size, "%s", library->script.modelName.c_str());
    return 0;
}

int32_t Load(void* manager) {
    Of(manager)->Record("Load");
    return Of(manager)->script.loadResult;
}

int32_t Update(void* manager) {
    Of(manager)->Record("Update");
    return Of(manager)->script.updateResult;
}

int32_t SendCommand(void* manager, const char* url, int post) {
    Of(manager)->Record(std::string(post ? "POST " : "GET ") + url);
    return Of(manager)->script.commandResult;
}

int32_t SendCommandRead(void* manager, const char* url, int post, char* reply, uint32_t* size, void**) {
    Of(manager)->Record(std::string(post ? "POST " : "GET ") + url + " (read)");
    // The reply text is written whatever result the script returns, and *size is left as it was.
    snprintf(reply, *size, "reply");
    return Of(manager)->script.commandResult;
}

int32_t GetValue(void* manager, const char* name, char* value, uint32_t* size) {
    Library* library = Of(manager);
    library->Record(std::string("GetValue ") + name);
    const bool capability = std::string(name) == "capability_api_httpversion";
    int32_t result = capability ? library->script.capabilityResult : library->script.getResult;
    // On success *size becomes snprintf's return, the full value length: "v" gives 1, and the
    // default capability "3" also gives 1; on failure neither value nor size changes.
    if (result == 0)
        *size = (uint32_t)snprintf(value, *size, "%s", capability ? library->script.capability.c_str() : "v");
    return result;
}

int32_t SetValue(void* manager, const char* name, const char* value, int mustExist) {
    Of(manager)->Record(std::string("SetValue ") + name + "=" + value + (mustExist ? " must-exist" : ""));
    return Of(manager)->script.setResult;
}

int32_t OneShotRequest(void* controller, const ServerInfo* info, const char* url, int post, char* reply,
                       uint32_t* size, uint32_t timeoutMs) {
    Library* library = static_cast<Library*>(controller);
    library->Record(std::string("OneShot ") + (post ? "POST " : "GET ") + url + " as " + info->user +
                    " port " + std::to_string(info->httpPort) + " timeout " + std::to_string(timeoutMs));
    snprintf(reply, *size, "sysinfo");
    return library->script.oneShotResult;
}

int32_t ApplyProxy(void* manager, const ServerProxyRecord*) {
    Of(manager)->Record("ApplyProxy");
    return 0;
}

Library* gLibraries[2];

// Each of the two tables knows its library by the index it was made for.
template <int N>
int32_t InitialController(void** out, AsyncService*, OSCriticalSection*, uint32_t maxManagers) {
    Library* library = gLibraries[N];
    library->Record("InitialController " + std::to_string(maxManagers));
    if (library->script.initialResult)
        return library->script.initialResult;
    *out = library;
    return 0;
}

// Aggregate initialization is positional, so this order must follow the field order of
// ServerAdapterTable.
template <int N> constexpr ServerAdapterTable MakeTable() {
    return {InitialController<N>, ReleaseController, OpenManager, CloseManager,   ApplyServerInfo,
            SetServerInfo,        Connect,           Load,        Update,         SendCommand,
            SendCommandRead,      GetValue,          SetValue,    OneShotRequest, ApplyProxy};
}

const ServerAdapterTable kTables[2] = {MakeTable<0>(), MakeTable<1>()};

} // namespace

// index picks one of the two slots, 0 or 1, which this library then owns.
Library::Library(int index, const char* prefix, std::vector<std::string>* calls)
    : index_(index), prefix_(prefix), calls_(calls) {
    gLibraries[index] = this;
}

const ServerAdapterTable* Library::Table() {
    return &kTables[index_];
}

} // namespace fake
