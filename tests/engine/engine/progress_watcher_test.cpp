// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <cstdint>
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

// 55 + trunc(43 × frames taken ÷ total): in step with the encoder, 98 only
// once it has taken the last frame, never 99.
TEST(WritingPercent, FollowsTheFramesTheEncoderHasTakenTo98AtTheLast) {
    struct Case {
        std::int64_t done;
        std::int64_t total;
        int percent;
    };
    const Case cases[] = {
        // The 216 frames of a 9-second video: a quarter, half, three quarters.
        {0, 216, 55}, {1, 216, 55}, {54, 216, 65}, {108, 216, 76}, {162, 216, 87},
        // The frames before the last stay under 98.
        {211, 216, 97}, {212, 216, 97}, {215, 216, 97}, {216, 216, 98},
        // The 3,600 frames of 50 photos of 3 s: 30 % and 70 % of them.
        {1080, 3600, 67}, {2520, 3600, 85}, {3599, 3600, 97}, {3600, 3600, 98},
        // One frame of 24; a count beyond the total still holds at 98.
        {1, 24, 56}, {24, 24, 98}, {30, 24, 98},
        // Nothing to write: nothing done.
        {0, 0, 55}, {5, 0, 55},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(writing_percent(static_cast<std::size_t>(c.done), static_cast<std::size_t>(c.total)), c.percent)
            << c.done << " of " << c.total << " frames";
    }
}

TEST(PassPercent, EachOfTwoPassesClimbsThroughItsHalfOfTheWriting) {
    struct Case {
        std::size_t done;
        int pass;
        int percent;
        ProgressPhase phase;
    };
    const Case cases[] = {
        {0, 1, 55, ProgressPhase::first_pass},    {108, 1, 66, ProgressPhase::first_pass},
        {216, 1, 76, ProgressPhase::first_pass},  {0, 2, 77, ProgressPhase::second_pass},
        {108, 2, 88, ProgressPhase::second_pass}, {216, 2, 98, ProgressPhase::second_pass},
    };
    struct Last : ProgressSink {
        void progress(const Progress& progress) override { last = progress; }
        Progress last;
    } sink;
    const ProgressReport report(&sink);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.done << " frames of pass " << c.pass);
        EXPECT_EQ(pass_percent(c.done, 216, c.pass), c.percent);
        report.in_pass(c.pass).writing(c.done, 216);
        EXPECT_EQ(sink.last.phase, c.phase);
        EXPECT_EQ(sink.last.done, c.done);
        EXPECT_EQ(std::lround(sink.last.fraction * 100), c.percent);
    }
    // One pass says nothing of passes.
    report.writing(108, 216);
    EXPECT_EQ(sink.last.phase, ProgressPhase::writing);
}

// Records reports; can hold a report call until released.
class RecordingSink : public ProgressSink {
public:
    void progress(const Progress& progress) override {
        const int percent = static_cast<int>(std::lround(progress.fraction * 100));
        std::unique_lock lock(mutex_);
        reports_.emplace_back(percent, "writing " + std::to_string(percent) + "%");
        changed_.notify_all();
        changed_.wait(lock, [&] { return !hold_; });
    }
    void wait_for_reports(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return reports_.size() >= count; });
    }
    void wait_for_percent(int percent) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !reports_.empty() && reports_.back().first == percent; });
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
    ProgressWatcher watcher(ProgressReport(&sink), 100, 5ms);
    sink.wait_for_reports(2);
    watcher.frames_done(50);
    sink.wait_for_percent(76);
    watcher.frames_done(100);
    sink.wait_for_percent(98);
    ASSERT_TRUE(watcher.stop());
    const auto reports = sink.reports();
    EXPECT_EQ(reports.front(), std::make_pair(55, std::string("writing 55%")));
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const auto& [percent, text] = reports[i];
        EXPECT_EQ(text, "writing " + std::to_string(percent) + "%");
        EXPECT_LE(percent, 98);
        if (i > 0) {
            EXPECT_GE(percent, reports[i - 1].first);
        }
    }
    EXPECT_EQ(sink.reports().size(), reports.size()) << "a report came after the watcher ended";
}

TEST(ProgressWatcher, StopWakesItWithoutWaitingOutTheInterval) {
    RecordingSink sink;
    ProgressWatcher watcher(ProgressReport(&sink), 216, 1h);
    sink.wait_for_reports(1);
    EXPECT_TRUE(watcher.stop(10s));
    EXPECT_EQ(sink.reports().size(), 1u);
}

TEST(ProgressWatcher, AReportUnderWayIsFinishedAndNoneFollows) {
    RecordingSink sink;
    sink.hold();
    ProgressWatcher watcher(ProgressReport(&sink), 216, 1ms);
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
        void progress(const Progress& progress) override {
            RecordingSink::progress(progress);
            throw std::runtime_error("the sink failed");
        }
    } sink;
    ProgressWatcher watcher(ProgressReport(&sink), 216, 1ms);
    sink.wait_for_reports(3);
    EXPECT_TRUE(watcher.stop(10s));
}

TEST(ProgressWatcher, AWatcherThatCannotStartIsAnError) {
    const fault_injection::ArmedFault no_threads(fault_injection::Fault::thread_start);
    RecordingSink sink;
    EXPECT_THROW(ProgressWatcher(ProgressReport(&sink), 216), ThreadStartError);
    EXPECT_TRUE(sink.reports().empty());
}

TEST(ProgressWatcher, RunsAndStopsWithoutASink) {
    ProgressWatcher watcher(ProgressReport(nullptr), 216, 1ms);
    EXPECT_TRUE(watcher.stop(10s));
}

}  // namespace
}  // namespace vistaloom
