/*
 * Exercises the porting layer's critical section, semaphore and event through their Initial, use
 * and Release calls. Each test makes its own object and checks that Release sets the caller's
 * pointer back to null. Timing checks read the tick count through Now() and compare unsigned
 * differences, so a counter that wraps between two readings still subtracts correctly.
 * Cross-thread cases start a std::thread that blocks or signals, and join it before they check its
 * result or release the object.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "base/os_result.h"
#include "devctl/porting/os_sync.h"
#include "devctl/porting/os_time.h"

namespace {

// The status of OSTime_GetTickCount is ignored, so a failed read shows up as 0 rather than as an
// error.
uint32_t Now() {
    uint32_t now = 0;
    OSTime_GetTickCount(&now);
    return now;
}

} // namespace

// Entering twice from one thread must nest: the first Leave drops one level and the section stays
// held, so the second thread must still be blocked.
TEST(OSCriticalSection, OwnerReentersWhileOthersWaitUntilTheLastLeave) {
    OSCriticalSection* section = nullptr;
    ASSERT_EQ(OS_OK, OSCriticalSection_Initial(&section));
    ASSERT_EQ(OS_OK, OSCriticalSection_Enter(section));
    ASSERT_EQ(OS_OK, OSCriticalSection_Enter(section));
    std::atomic<bool> otherEntered{false};
    std::thread other([&] {
        OSCriticalSection_Enter(section);
        otherEntered = true;
        OSCriticalSection_Leave(section);
    });
    ASSERT_EQ(OS_OK, OSCriticalSection_Leave(section));
    // Gives the other thread time to reach Enter and block, so the next check means something.
    OSSleep(50);
    EXPECT_FALSE(otherEntered) << "entered while the owner still held one level";
    ASSERT_EQ(OS_OK, OSCriticalSection_Leave(section));
    // Joining before the check makes the flag's final value certain.
    other.join();
    EXPECT_TRUE(otherEntered);
    EXPECT_EQ(OS_OK, OSCriticalSection_Release(&section));
    EXPECT_EQ(nullptr, section);
}

struct SemaphoreCase {
    uint32_t initial;
    uint32_t maximum;
    std::vector<int32_t> postResults; // one Post per entry, in order
    // The final check then expects one more zero-timeout wait to fail, because the count is down
    // to zero.
    uint32_t countAfterPosts;         // immediate waits that succeed afterwards
};

class OSSemaphoreCounts : public ::testing::TestWithParam<SemaphoreCase> {};

// Example {2, 4, {OK, OK, FAIL}, 4}: the count starts at 2, two posts bring it to 4, a third is
// refused at the maximum, four immediate waits take it to 0, and the fifth fails.
TEST_P(OSSemaphoreCounts, PostStopsAtTheMaximumAndWaitsTakeWhatIsThere) {
    const SemaphoreCase& c = GetParam();
    OSSemaphore* semaphore = nullptr;
    ASSERT_EQ(OS_OK, OSSemaphore_Initial(&semaphore, c.initial, c.maximum));
    for (size_t i = 0; i < c.postResults.size(); ++i)
        EXPECT_EQ(c.postResults[i], OSSemaphore_Post(semaphore)) << "post " << i;
    for (uint32_t i = 0; i < c.countAfterPosts; ++i)
        EXPECT_EQ(OS_OK, OSSemaphore_Wait(semaphore, 0)) << "wait " << i;
    // A zero timeout returns OS_FAIL at once on an empty semaphore instead of blocking.
    EXPECT_EQ(OS_FAIL, OSSemaphore_Wait(semaphore, 0));
    EXPECT_EQ(OS_OK, OSSemaphore_Release(&semaphore));
    EXPECT_EQ(nullptr, semaphore);
}

// {0, 1}: one post fills it and the next is refused. {1, 1}: it starts full, so even the first
// post fails. {0, 3} with no posts: the first wait fails.
INSTANTIATE_TEST_SUITE_P(Table, OSSemaphoreCounts,
                         ::testing::Values(SemaphoreCase{0, 1, {OS_OK, OS_FAIL}, 1},
                                           SemaphoreCase{1, 1, {OS_FAIL}, 1},
                                           SemaphoreCase{2, 4, {OS_OK, OS_OK, OS_FAIL}, 4},
                                           SemaphoreCase{0, 3, {}, 0}));

// A maximum of 0 and an initial count above the maximum are both refused, and the out pointer is
// left null.
TEST(OSSemaphore, RefusesImpossibleCounts) {
    OSSemaphore* semaphore = nullptr;
    EXPECT_EQ(OS_E_BAD_ARGUMENT, OSSemaphore_Initial(&semaphore, 0, 0));
    EXPECT_EQ(OS_E_BAD_ARGUMENT, OSSemaphore_Initial(&semaphore, 3, 2));
    EXPECT_EQ(nullptr, semaphore);
}

TEST(OSSemaphore, TimedWaitRunsItsTimeAndPostWakesAWaiter) {
    OSSemaphore* semaphore = nullptr;
    ASSERT_EQ(OS_OK, OSSemaphore_Initial(&semaphore, 0, 1));
    uint32_t start = Now();
    // The timed wait on an empty semaphore must run out its whole 100 ticks before it fails.
    EXPECT_EQ(OS_FAIL, OSSemaphore_Wait(semaphore, 100));
    EXPECT_GE(Now() - start, 100u);

    std::atomic<int32_t> waitResult{1};
    std::thread waiter([&] { waitResult = OSSemaphore_Wait(semaphore, OS_INFINITE); });
    // Post may land before or after the waiter blocks. With a maximum of 1 the count is held
    // either way, so the infinite wait returns OS_OK.
    ASSERT_EQ(OS_OK, OSSemaphore_Post(semaphore));
    waiter.join();
    EXPECT_EQ(OS_OK, waitResult);
    OSSemaphore_Release(&semaphore);
}

// An event created set (initial 1) resets itself on the first successful wait. Repeated sets do
// not queue, and Reset clears a pending set.
TEST(OSEvent, OneSetReleasesExactlyOneWait) {
    OSEvent* event = nullptr;
    ASSERT_EQ(OS_OK, OSEvent_Initial(&event, 1));
    EXPECT_EQ(OS_OK, OSEvent_Wait(event, 0)) << "created set";
    EXPECT_EQ(OS_FAIL, OSEvent_Wait(event, 0)) << "the wait did not reset it";
    OSEvent_Set(event);
    OSEvent_Set(event);
    EXPECT_EQ(OS_OK, OSEvent_Wait(event, 0));
    EXPECT_EQ(OS_FAIL, OSEvent_Wait(event, 0)) << "two sets are one signal";
    OSEvent_Set(event);
    OSEvent_Reset(event);
    uint32_t start = Now();
    EXPECT_EQ(OS_FAIL, OSEvent_Wait(event, 50)) << "reset did not clear it";
    EXPECT_GE(Now() - start, 50u);
    EXPECT_EQ(OS_OK, OSEvent_Release(&event));
    EXPECT_EQ(nullptr, event);
}

TEST(OSEvent, SetWakesAnInfiniteWaiter) {
    OSEvent* event = nullptr;
    ASSERT_EQ(OS_OK, OSEvent_Initial(&event, 0));
    std::atomic<int32_t> waitResult{1};
    std::thread waiter([&] { waitResult = OSEvent_Wait(event, OS_INFINITE); });
    // Makes it likely the waiter is already blocked, so the wake-up path is exercised. If not, the
    // set stays pending until it waits.
    OSSleep(20);
    OSEvent_Set(event);
    waiter.join();
    EXPECT_EQ(OS_OK, waitResult);
    OSEvent_Release(&event);
}

// A waiter that frees the object as soon as its wait returns (a caller waiting for one result) must never
// race the signalling thread, which may still be inside Set or Post.
TEST(OSSyncSignal, TheWaiterMayFreeTheObjectAsSoonAsItsWaitReturns) {
    // Many rounds widen the chance of freeing the object while the other thread is still inside
    // Set or Post.
    for (int round = 0; round < 2000; ++round) {
        OSEvent* event = nullptr;
        OSSemaphore* semaphore = nullptr;
        ASSERT_EQ(OS_OK, OSEvent_Initial(&event, 0));
        ASSERT_EQ(OS_OK, OSSemaphore_Initial(&semaphore, 0, 1));
        // The pointers are captured by value because Release nulls the test's own variables while
        // this thread may still use them.
        std::thread signaller([event, semaphore] {
            OSEvent_Set(event);
            OSSemaphore_Post(semaphore);
        });
        ASSERT_EQ(OS_OK, OSEvent_Wait(event, OS_INFINITE));
        OSEvent_Release(&event);
        ASSERT_EQ(OS_OK, OSSemaphore_Wait(semaphore, OS_INFINITE));
        OSSemaphore_Release(&semaphore);
        // Joined only after both objects are gone, so the release happens while the signaller may
        // still be running.
        signaller.join();
    }
}
