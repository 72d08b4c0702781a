/*
 * Queues found devices under a mutex for a taker thread: PostDeviceFound appends and wakes one
 * waiter, Take waits for the oldest, and the failure flag is a separate atomic.
 */
#include "discovery/search_result_queue.h"

void CSearchResultQueue::PostDeviceFound(std::unique_ptr<DeviceRecord> record) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        // At the cap the record is dropped, and the unique_ptr frees it on return.
        if (records_.size() >= kMaxWaitingRecords)
            return;
        records_.push_back(std::move(record));
    }
    arrived_.notify_one();
}

void CSearchResultQueue::PostSearchFailed() {
    searchFailed_.store(true);
}

std::unique_ptr<DeviceRecord> CSearchResultQueue::Take(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> guard(lock_);
    if (!arrived_.wait_for(guard, timeout, [this] { return !records_.empty(); }))
        return nullptr;
    std::unique_ptr<DeviceRecord> record = std::move(records_.front());
    records_.pop_front();
    return record;
}
