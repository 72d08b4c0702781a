// A search target that queues found devices for another thread to take: the CLI's and the tests' stand-in
// for the GUI's event queue.
#ifndef SETROVA_DISCOVERY_SEARCH_RESULT_QUEUE_H
#define SETROVA_DISCOVERY_SEARCH_RESULT_QUEUE_H

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "discovery/search_controller.h"

class CSearchResultQueue : public ISearchTarget {
  public:
    void PostDeviceFound(std::unique_ptr<DeviceRecord> record) override;
    // The oldest queued record, waiting up to `timeout` for one; nullptr when none came. The caller owns it.
    std::unique_ptr<DeviceRecord> Take(std::chrono::milliseconds timeout);

  private:
    std::mutex lock_;
    std::condition_variable arrived_;
    std::deque<std::unique_ptr<DeviceRecord>> records_;
};

#endif
