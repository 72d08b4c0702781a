/*
 * Tests the thread wrapper: the mapping from a numeric priority to a priority class, and creating
 * threads from OSThreadSettings with an argument, a priority and an entry. It also covers Start,
 * timed Wait with the entry's return value, SetPriority and Stop. Each thread gets a Probe as its
 * argument. The entry records its kernel thread id and nice value, then blocks on stopRequest when
 * one is set, so the test decides when the thread ends. Nice values are read with getpriority,
 * which on Linux applies to the calling thread alone.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>

#include "base/os_result.h"
#include "devctl/porting/os_sync.h"
#include "devctl/porting/os_thread.h"
#include "devctl/porting/os_time.h"

namespace {

struct PriorityCase {
    uint32_t priority;
    OSThreadPriorityClass expected;
};

class OSThreadMapPriority : public ::testing::TestWithParam<PriorityCase> {};

// By the table, 116 to 123 map to NORMAL, so 120 is normal and 124 is the first ABOVE_NORMAL.
// Anything above 187, up to 100000, is TIME_CRITICAL.
TEST_P(OSThreadMapPriority, StepsOfEightOnTheScale) {
    EXPECT_EQ(GetParam().expected, OSThread_MapPriority(GetParam().priority)) << GetParam().priority;
}

// The edges of every class, and the service thread's 120 and 124.
INSTANTIATE_TEST_SUITE_P(
    Table, OSThreadMapPriority,
    ::testing::Values(PriorityCase{0, OS_PRIORITY_IDLE}, PriorityCase{51, OS_PRIORITY_IDLE},
                      PriorityCase{52, OS_PRIORITY_LOWEST}, PriorityCase{107, OS_PRIORITY_LOWEST},
                      PriorityCase{108, OS_PRIORITY_BELOW_NORMAL},
                      PriorityCase{115, OS_PRIORITY_BELOW_NORMAL}, PriorityCase{116, OS_PRIORITY_NORMAL},
                      PriorityCase{120, OS_PRIORITY_NORMAL}, PriorityCase{123, OS_PRIORITY_NORMAL},
                      PriorityCase{124, OS_PRIORITY_ABOVE_NORMAL},
                      PriorityCase{131, OS_PRIORITY_ABOVE_NORMAL}, PriorityCase{132, OS_PRIORITY_HIGHEST},
                      PriorityCase{187, OS_PRIORITY_HIGHEST}, PriorityCase{188, OS_PRIORITY_TIME_CRITICAL},
                      PriorityCase{255, OS_PRIORITY_TIME_CRITICAL},
                      PriorityCase{100000, OS_PRIORITY_TIME_CRITICAL}));

// A thread body that records what it saw and then waits for its owner's stop request.
struct Probe {
    // When this is null the entry returns as soon as it has recorded what it saw.
    OSSemaphore* stopRequest = nullptr;
    // 100 lies outside the nice range of -20 to 19, so an unchanged value shows the entry never
    // ran.
    std::atomic<int> niceSeen{100};
    // Stays 0 until the entry runs; SetPriorityReachesARunningThread polls it.
    std::atomic<pid_t> threadId{0};
    // Counts entries that have passed their last read of the probe. The Stop test waits for this
    // to reach 2 before the probe goes away.
    std::atomic<int> finished{0};
    uint32_t returnValue = 0;
};

uint32_t ProbeEntry(void* argument) {
    auto* probe = static_cast<Probe*>(argument);
    probe->threadId = gettid();
    probe->niceSeen = getpriority(PRIO_PROCESS, 0);
    if (probe->stopRequest != nullptr)
        OSSemaphore_Wait(probe->stopRequest, OS_INFINITE);
    // Copied out before the increment below, because after that the probe may no longer exist.
    uint32_t returnValue = probe->returnValue;
    ++probe->finished; // the owner may let go of the probe from here on
    return returnValue;
}

class OSThreadTest : public ::testing::Test {
  protected:
    // A maximum of 16 lets the Stop test post once for each of its two threads.
    void SetUp() override { ASSERT_EQ(OS_OK, OSSemaphore_Initial(&probe_.stopRequest, 0, 16)); }
    void TearDown() override {
        OSThread_Release(&thread_);
        OSSemaphore_Release(&probe_.stopRequest);
    }
    // Creates the thread but does not start it. An ASSERT failure here only returns from Create,
    // so the calling test carries on.
    void Create(uint32_t priority) {
        OSThreadSettings settings{0x10000, &probe_, priority, ProbeEntry};
        ASSERT_EQ(OS_OK, OSThread_Initial(&thread_, &settings));
    }

    Probe probe_;
    OSThread* thread_ = nullptr;
};

TEST_F(OSThreadTest, WaitGivesTheEntrysReturnValueOnceItEnds) {
    probe_.returnValue = 0xC0FFEE;
    Create(120);
    ASSERT_EQ(OS_OK, OSThread_Start(thread_));
    // A second Start on a running record is refused.
    EXPECT_EQ(OS_FAIL, OSThread_Start(thread_)) << "started twice";
    uint32_t returned = 0;
    // The thread is blocked on stopRequest, so a 50-tick wait times out.
    EXPECT_EQ(OS_FAIL, OSThread_Wait(thread_, 50, &returned)) << "ended before its stop request";
    OSSemaphore_Post(probe_.stopRequest);
    ASSERT_EQ(OS_OK, OSThread_Wait(thread_, OS_INFINITE, &returned));
    EXPECT_EQ(0xC0FFEEu, returned);
    // Once the thread has ended, a zero-timeout Wait keeps succeeding.
    EXPECT_EQ(OS_OK, OSThread_Wait(thread_, 0, &returned)) << "an ended thread stays ended";
}

struct NiceCase {
    uint32_t priority;
    int nice;
};

class OSThreadNice : public ::testing::TestWithParam<NiceCase> {};

// The priority is in place before the entry runs. Raising needs CAP_SYS_NICE; without it the thread keeps
// what it inherited.
TEST_P(OSThreadNice, EntryRunsWithItsPriorityAlreadyApplied) {
    // This probe has a null stopRequest, so the entry ends at once and an infinite Wait is enough.
    Probe probe;
    OSThreadSettings settings{0, &probe, GetParam().priority, ProbeEntry};
    OSThread* thread = nullptr;
    ASSERT_EQ(OS_OK, OSThread_Initial(&thread, &settings));
    ASSERT_EQ(OS_OK, OSThread_Start(thread));
    ASSERT_EQ(OS_OK, OSThread_Wait(thread, OS_INFINITE, nullptr));
    // Read on the test thread; a new thread inherits this nice value.
    int inherited = getpriority(PRIO_PROCESS, 0);
    // Root is assumed to hold CAP_SYS_NICE.
    bool mayRaise = geteuid() == 0;
    // Example: priority 124 wants nice -5. With an inherited 0 and no root, the thread stays at 0.
    EXPECT_EQ(GetParam().nice < inherited && !mayRaise ? inherited : GetParam().nice, probe.niceSeen.load());
    OSThread_Release(&thread);
    EXPECT_EQ(nullptr, thread);
}

// The two ends of the scale: 0 gives nice 19 and 255 gives -15; 120 gives 0.
INSTANTIATE_TEST_SUITE_P(Table, OSThreadNice,
                         ::testing::Values(NiceCase{0, 19}, NiceCase{60, 10}, NiceCase{112, 5},
                                           NiceCase{120, 0}, NiceCase{124, -5}, NiceCase{140, -10},
                                           NiceCase{255, -15}));

TEST_F(OSThreadTest, SetPriorityReachesARunningThread) {
    Create(120);
    ASSERT_EQ(OS_OK, OSThread_Start(thread_));
    // Waits until the entry has run, so SetPriority hits a live thread and its tid can be read.
    while (probe_.threadId == 0)
        OSSleep(1);
    // Priority 0 maps to nice 19. Lowering the priority needs no privilege, so this passes without
    // root.
    ASSERT_EQ(OS_OK, OSThread_SetPriority(thread_, 0));
    EXPECT_EQ(19, getpriority(PRIO_PROCESS, static_cast<id_t>(probe_.threadId.load())));
    // Lets the entry return before TearDown releases the record.
    OSSemaphore_Post(probe_.stopRequest);
}

// A thread that ignores Stop for longer than its 3000 ms is left running; the record is reusable at once
// and may be freed while that thread still runs (a fault here shows as a use-after-free under ASan).
TEST_F(OSThreadTest, StopLeavesALateThreadRunningAndTheRecordReusable) {
    Create(120);
    ASSERT_EQ(OS_OK, OSThread_Start(thread_));
    uint32_t before = 0;
    OSTime_GetTickCount(&before);
    // The thread gets no stop request, so Stop waits out its time and reports OS_FAIL.
    EXPECT_EQ(OS_FAIL, OSThread_Stop(thread_));
    uint32_t after = 0;
    OSTime_GetTickCount(&after);
    EXPECT_GE(after - before, 3000u);
    EXPECT_EQ(OS_FAIL, OSThread_Wait(thread_, 0, nullptr)) << "the record still counts as started";

    // Starting the same record again launches a second thread with the same probe.
    ASSERT_EQ(OS_OK, OSThread_Start(thread_)) << "the record was not reusable";
    // One post for each of the two threads blocked on stopRequest.
    OSSemaphore_Post(probe_.stopRequest);
    OSSemaphore_Post(probe_.stopRequest);
    OSThread_Release(&thread_);
    // Polls for up to 500 × 10 ticks so both entries finish before probe_ is destroyed at the end
    // of the test.
    for (int i = 0; i < 500 && probe_.finished < 2; ++i)
        OSSleep(10);
    EXPECT_EQ(2, probe_.finished.load());
}

} // namespace
