// The program's device search: owns one discovery module at a time and forwards each found device to a
// target. GUI-free: the GUI's target queues an event to the application, the CLI's and the tests' target
// is a CSearchResultQueue.
#ifndef SETROVA_DISCOVERY_SEARCH_CONTROLLER_H
#define SETROVA_DISCOVERY_SEARCH_CONTROLLER_H

#include <atomic>
#include <cstdint>
#include <memory>

#include "discovery/device_record.h"
#include "discovery/drm_control.h"

// Receives the devices a search finds. Called on the discovery worker thread; ownership of the record passes
// to the target, which hands it over to its own thread and frees it there.
class ISearchTarget {
  public:
    virtual ~ISearchTarget() = default;
    virtual void PostDeviceFound(std::unique_ptr<DeviceRecord> record) = 0;
    // A search pass could not be built or sent (discovery event 5): the devices found so far are not all
    // there are. The GUI's list refreshes on demand and ignores it; the CLI reports it.
    virtual void PostSearchFailed() {}
};

class CSearchController {
  public:
    // The state word read by IsSearching.
    enum : uint32_t {
        kNoSearch = 0,
        kForwarding = 1, // a reply is being handed to the target
        kAccepting = 3,  // a module exists and replies are forwarded
    };

    CSearchController() = default;
    ~CSearchController() { StopSearch(); }
    CSearchController(const CSearchController&) = delete;
    CSearchController& operator=(const CSearchController&) = delete;

    // Creates a discovery module on a random local port of 1000 to 9999 whose replies go to `target` (which
    // must outlive the search); when the port drawn needs a privilege the process lacks, on another one drawn
    // from the ports of that range that need none. A module that still exists is stopped and released first.
    // The first non-zero code of DRMControl_Create and DRMControl_SetCallback, else 0.
    int32_t CreateSearch(ISearchTarget* target);
    // Starts the module and queues one search; with macText (12 upper-case hexadecimal digits) the search
    // asks only that device to answer.
    int32_t StartSearch(const char* macText = nullptr);
    // Stops and releases the module; replies after this are ignored. 0.
    int32_t StopSearch();
    // Non-zero while a search exists.
    uint32_t IsSearching() const { return state_.load(); }
    // The local port of the current (or last) module, 0 before the first CreateSearch.
    uint16_t LocalPort() const { return localPort_; }

  private:
    static int32_t FoundCallback(void* context, uint32_t event, void* data);

    DRMControl* module_ = nullptr;
    ISearchTarget* target_ = nullptr;
    uint16_t localPort_ = 0;
    std::atomic<uint32_t> state_{kNoSearch};
};

#endif
