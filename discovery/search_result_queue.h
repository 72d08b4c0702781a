// A search target that queues found devices for another thread to take: the CLI's and the tests' stand-in
// for the GUI's event queue.
#ifndef SETROVA_DISCOVERY_SEARCH_RESULT_QUEUE_H
#define SETROVA_DISCOVERY_SEARCH_RESULT_QUEUE_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "discovery/search_controller.h"

class CSearchResultQueue : public ISearchTarget {
  public:
    // Replies are queued faster than a slow taker may take them, and forged replies cost an attacker on the
    // LAN nothing: past this many waiting records (far above any real site's devices, each answering three
    // requests) a new record is dropped, so the queue's memory stays bounded.
    static constexpr size_t kMaxWaitingRecords = 65536;

    void PostDeviceFound(std::unique_ptr<DeviceRecord> record) override;
    void PostSearchFailed() override;
    // The oldest queued record, waiting up to `timeout` for one; nullptr when none came. The caller owns it.
    std::unique_ptr<DeviceRecord> Take(std::chrono::milliseconds timeout);
    // True once a search pass could not be sent.
    bool SearchFailed() const { return searchFailed_.load(); }

  private:
    std::atomic<bool> searchFailed_{false};
    std::mutex lock_;
    std::condition_variable arrived_;
    std::deque<std::unique_ptr<DeviceRecord>> records_;
};

#endif
