#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "fault_injection.h"
#include "progress_watcher.h"
#include "threads.h"

namespace vistaloom {
namespace {

using namespace std::chrono_literals;

TEST(WatcherPercent, ClimbsWithElapsedTimeAndHoldsAt98) {
    struct Case {
        double elapsed;
        double total_sec;
        int percent;
    };
    const Case cases[] = {
        // A 9-second video: estimate 13.5 s, one report every 1.5 s.
        {0.0, 9.0, 55}, {1.5, 9.0, 59}, {3.0, 9.0, 64}, {4.5, 9.0, 69}, {6.0, 9.0, 74},
        {7.5, 9.0, 79}, {9.0, 9.0, 84}, {10.5, 9.0, 89}, {12.0, 9.0, 94}, {13.5, 9.0, 98},
        {600.0, 9.0, 98},
        // 98 is reached at 43/44 of the estimate, and never 99.
        {13.5 * 43 / 44, 9.0, 98}, {13.5 * 42.9 / 44, 9.0, 97},
        // One second of video: estimate 1.5 s.
        {0.0, 1.0, 55}, {1.5, 1.0, 98},
        // Estimates under a second count as one second.
        {0.5, 0.4, 77}, {0.5, 0.0, 77}, {2.0, 0.0, 98},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(watcher_percent(c.elapsed, c.total_sec), c.percent)
            << "elapsed " << c.elapsed << " of a " << c.total_sec << " s video";
    }
}

// Records reports; can hold a report call until released.
class RecordingSink : public ProgressSink {
public:
    void update_progress(int percent, const std::string& text) override {
        std::unique_lock lock(mutex_);
        reports_.emplace_back(percent, text);
        changed_.notify_all();
        changed_.wait(lock, [&] { return !hold_; });
    }
    void wait_for_reports(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return reports_.size() >= count; });
    }
    void hold() {
        std::lock_guard lock(mutex_);
        hold_ = true;
    }
    void release() {
        std::lock_guard lock(mutex_);
        hold_ = false;
        changed_.notify_all();
    }
    std::vector<std::pair<int, std::string>> reports() {
        std::lock_guard lock(mutex_);
        return reports_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool hold_ = false;
    std::vector<std::pair<int, std::string>> reports_;
};

TEST(ProgressWatcher, ReportsAtOnceThenRepeatedlyWithTheTextOfItsPercent) {
    RecordingSink sink;
    ProgressWatcher watcher(&sink, 0.01, 5ms);
    sink.wait_for_reports(4);
    ASSERT_TRUE(watcher.stop());
    const auto reports = sink.reports();
    EXPECT_EQ(reports.front(), std::make_pair(55, std::string("MP4書き出し中... 55%")));
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const auto& [percent, text] = reports[i];
        EXPECT_EQ(text, "MP4書き出し中... " + std::to_string(percent) + "%");
        EXPECT_LE(percent, 98);
        if (i > 0) {
            EXPECT_GE(percent, reports[i - 1].first);
        }
    }
    EXPECT_EQ(sink.reports().size(), reports.size()) << "a report came after the watcher ended";
}

TEST(ProgressWatcher, StopWakesItWithoutWaitingOutTheInterval) {
    RecordingSink sink;
    ProgressWatcher watcher(&sink, 9.0, 1h);
    sink.wait_for_reports(1);
    EXPECT_TRUE(watcher.stop(10s));
    EXPECT_EQ(sink.reports().size(), 1u);
}

TEST(ProgressWatcher, AReportUnderWayIsFinishedAndNoneFollows) {
    RecordingSink sink;
    sink.hold();
    ProgressWatcher watcher(&sink, 9.0, 1ms);
    sink.wait_for_reports(1);
    // The sink is stuck in the first report: the wait runs out.
    EXPECT_FALSE(watcher.stop(20ms));
    sink.release();
    EXPECT_TRUE(watcher.stop(10s));
    EXPECT_EQ(sink.reports().size(), 1u);
}

// An exception thrown in a report on the watcher's thread would end the
// process; it loses that report only, and the next ones come.
TEST(ProgressWatcher, ASinkThatThrowsLosesOnlyThatReport) {
    class ThrowingSink : public RecordingSink {
    public:
        void update_progress(int percent, const std::string& text) override {
            RecordingSink::update_progress(percent, text);
            throw std::runtime_error("the sink failed");
        }
    } sink;
    ProgressWatcher watcher(&sink, 9.0, 1ms);
    sink.wait_for_reports(3);
    EXPECT_TRUE(watcher.stop(10s));
}

TEST(ProgressWatcher, AWatcherThatCannotStartIsAnError) {
    const fault_injection::ArmedFault no_threads(fault_injection::Fault::thread_start);
    RecordingSink sink;
    EXPECT_THROW(ProgressWatcher(&sink, 9.0), ThreadStartError);
    EXPECT_TRUE(sink.reports().empty());
}

TEST(ProgressWatcher, RunsAndStopsWithoutASink) {
    ProgressWatcher watcher(nullptr, 9.0, 1ms);
    EXPECT_TRUE(watcher.stop(10s));
}

}  // namespace
}  // namespace vistaloom
