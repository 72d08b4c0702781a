// The detached workers: each runs off the GUI thread and queues exactly one completion event, carrying its
// result, to its target.
#include <gtest/gtest.h>
#include <wx/event.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "app/app_events.h"
#include "app/worker_thread.h"
#include "tests/gui/support/gui_pump.h"

// Completion event type that each FixedResultWorker is built with.
wxDEFINE_EVENT(TEST_EVT_WORK_DONE, wxThreadEvent);

namespace {

constexpr int kPumpLimitMs = 10000;

// Fields copied out of each event, since the event object does not outlive its handler.
struct ReceivedEvent {
    wxEventType type;
    int id;
    int value;
};

// Records every event of `type` that reaches it.
class RecordingTarget : public wxEvtHandler {
  public:
    // The handler runs while the test pumps events, so received is filled on the thread that
    // pumps.
    explicit RecordingTarget(const wxEventTypeTag<wxThreadEvent>& type) {
        Bind(type, [this](wxThreadEvent& event) {
            received.push_back({event.GetEventType(), event.GetId(), event.GetInt()});
        });
    }
    std::vector<ReceivedEvent> received;
};

// A worker whose operation returns a given result and notes whether it ran on the GUI thread.
class FixedResultWorker : public CWorkerThread {
  public:
    FixedResultWorker(wxEvtHandler* target, int32_t result, std::atomic<int>* ranOnMainThread)
        : CWorkerThread(target, TEST_EVT_WORK_DONE), result_(result), ranOnMainThread_(ranOnMainThread) {}

  private:
    // Runs on the worker. It counts a run on the main thread, so a total of zero means every Work
    // ran elsewhere. The counter is atomic because several workers write it.
    int32_t Work() override {
        ranOnMainThread_->fetch_add(wxThread::IsMain() ? 1 : 0);
        return result_;
    }

    int32_t result_;
    std::atomic<int>* ranOnMainThread_;
};

TEST(WorkerThread, EachWorkerQueuesItsResultAsTheEventsInteger) {
    RecordingTarget target(TEST_EVT_WORK_DONE);
    std::atomic<int> ranOnMainThread{0};
    // Zero, a negative value and a value with the top bit set check that all 32 bits survive as
    // the event's integer.
    const std::vector<int32_t> results = {0, -1, static_cast<int32_t>(0x80006001)};
    for (int32_t result : results) {
        // Each worker is created on the heap and handed to StartWorker; the test keeps no pointer
        // to it.
        ASSERT_EQ(CWorkerThread::StartResult::kStarted,
                  CWorkerThread::StartWorker(new FixedResultWorker(&target, result, &ranOnMainThread)));
    }
    ASSERT_TRUE(PumpEventsUntil([&] { return target.received.size() >= results.size(); }, kPumpLimitMs));
    // Extra pumping after the count is reached would catch a duplicate event.
    PumpEventsFor(200);
    ASSERT_EQ(results.size(), target.received.size()) << "one event per worker";
    std::vector<int32_t> values;
    for (const ReceivedEvent& event : target.received) {
        EXPECT_EQ(TEST_EVT_WORK_DONE, event.type);
        EXPECT_EQ(wxID_ANY, event.id);
        values.push_back(event.value);
    }
    // Workers may finish in any order, so both lists are sorted before they are compared.
    std::sort(values.begin(), values.end());
    std::vector<int32_t> expected = results;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, values);
    EXPECT_EQ(0, ranOnMainThread.load()) << "the operations ran on the workers";
}

TEST(WorkerThread, SearchWaitPostsOneFinishedEventWhenItsTimeIsUp) {
    RecordingTarget target(SETROVA_EVT_SEARCH_WAIT_FINISHED);
    ASSERT_EQ(CWorkerThread::StartResult::kStarted,
              CWorkerThread::StartWorker(new CThread_WaitForSearchingCamera(&target, 300)));
    ASSERT_TRUE(PumpEventsUntil([&] { return !target.received.empty(); }, kPumpLimitMs));
    // Pumps past the wait once more to check that no second event follows.
    PumpEventsFor(500);
    ASSERT_EQ(1u, target.received.size());
    EXPECT_EQ(SETROVA_EVT_SEARCH_WAIT_FINISHED, target.received[0].type);
    EXPECT_EQ(wxID_ANY, target.received[0].id);
}

} // namespace
