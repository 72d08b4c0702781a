// ThreadHelper: the member function runs on its own thread, and a poller that sees the done flag reads the
// final result.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "keeper/thread_helper.h"

namespace {

struct Worker {
    std::thread::id ranOn;
    int32_t Routine(void* argument) {
        ranOn = std::this_thread::get_id();
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the poller sees "not done" first
        static_cast<std::atomic<int>*>(argument)->fetch_add(1);
        return 0x1234;
    }
};

TEST(ThreadHelper, PollerSeesResultOnceDone) {
    Worker worker;
    std::atomic<int> counter{41};
    std::atomic<uint32_t> done{0};
    int32_t result = -1;
    {
        ThreadHelper<Worker> helper(&worker, &Worker::Routine, &counter, &done, &result);
        ASSERT_TRUE(helper.Run());
    } // the helper may go before its thread ends
    EXPECT_EQ(done.load(), 0u);
    for (int i = 0; i < 500 && !done.load(std::memory_order_acquire); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(done.load(), 1u);
    EXPECT_EQ(result, 0x1234);
    EXPECT_EQ(counter.load(), 42);
    EXPECT_NE(worker.ranOn, std::this_thread::get_id());
}

TEST(ThreadHelper, RunsWithoutFlagOrResult) {
    Worker worker;
    std::atomic<int> counter{0};
    ASSERT_TRUE(ThreadHelper<Worker>(&worker, &Worker::Routine, &counter, nullptr, nullptr).Run());
    for (int i = 0; i < 500 && counter.load() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(counter.load(), 1);
}

} // namespace
