// ThreadHelper: the member function runs on its own thread, and a poller that sees the done flag reads the
// final result.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "keeper/thread_helper.h"
#include "tests/support/wait_until.h"

namespace {

// Far longer than a thread start ever takes; a working helper ends the wait long before.
constexpr std::chrono::seconds kThreadBound{10};

struct Worker {
    std::thread::id ranOn;
    // The routine holds until the test opens the gate, so the test sees it "not done" for certain first.
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();

    int32_t Routine(void* argument) {
        ranOn = std::this_thread::get_id();
        opened.wait();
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
    worker.gate.set_value();
    ASSERT_TRUE(WaitUntil([&] { return done.load(std::memory_order_acquire) == 1; }, kThreadBound));
    EXPECT_EQ(result, 0x1234);
    EXPECT_EQ(counter.load(), 42);
    EXPECT_NE(worker.ranOn, std::this_thread::get_id());
}

TEST(ThreadHelper, RunsWithoutFlagOrResult) {
    Worker worker;
    worker.gate.set_value();
    std::atomic<int> counter{0};
    ASSERT_TRUE(ThreadHelper<Worker>(&worker, &Worker::Routine, &counter, nullptr, nullptr).Run());
    WaitUntil([&] { return counter.load() != 0; }, kThreadBound);
    EXPECT_EQ(counter.load(), 1);
}

} // namespace
