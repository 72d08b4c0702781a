// The CLI's queue of found devices: bounded against a flood of replies, and the search failure it keeps.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "discovery/search_result_queue.h"

namespace {

TEST(SearchResultQueue, DropsRecordsBeyondItsBoundUntilTakenFrom) {
    CSearchResultQueue queue;
    for (size_t i = 0; i <= CSearchResultQueue::kMaxWaitingRecords; ++i) {
        auto record = std::make_unique<DeviceRecord>();
        record->httpPort = static_cast<uint16_t>(i);
        queue.PostDeviceFound(std::move(record));
    }
    std::unique_ptr<DeviceRecord> first = queue.Take(std::chrono::milliseconds(0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->httpPort, 0);
    // Taking one makes room for one more.
    auto late = std::make_unique<DeviceRecord>();
    late->httpPort = 7;
    queue.PostDeviceFound(std::move(late));

    size_t waiting = 0;
    std::unique_ptr<DeviceRecord> last;
    while (std::unique_ptr<DeviceRecord> record = queue.Take(std::chrono::milliseconds(0))) {
        ++waiting;
        last = std::move(record);
    }
    EXPECT_EQ(waiting, CSearchResultQueue::kMaxWaitingRecords);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->httpPort, 7);
}

TEST(SearchResultQueue, KeepsThatASearchFailed) {
    CSearchResultQueue queue;
    EXPECT_FALSE(queue.SearchFailed());
    ISearchTarget& target = queue;
    target.PostSearchFailed();
    EXPECT_TRUE(queue.SearchFailed());
}

} // namespace
