// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <vistaloom/engine_error.h>
#include "fault_injection.h"
#include "prefetch_queue.h"
#include "worker_pool.h"

namespace vistaloom {
namespace {

// A 1 × 1 frame whose red value is its index.
FramePtr frame_of(std::size_t index) {
    return make_frame(RgbImage::filled(1, 1, static_cast<std::uint8_t>(index)));
}

// Counts how many items are being made at once and how far ahead of the
// caller they start; can hold every item until released.
class Workshop {
public:
    FramePtr make(std::size_t index) {
        std::unique_lock lock(mutex_);
        started_.push_back(index);
        ahead_ = std::max(ahead_, static_cast<long>(index) - static_cast<long>(taken_));
        most_at_once_ = std::max(most_at_once_, ++under_way_);
        changed_.notify_all();
        changed_.wait(lock, [&] { return !held_; });
        --under_way_;
        if (index == failing_) throw std::runtime_error("item " + std::to_string(index) + " failed");
        return frame_of(index);
    }
    void taken(std::size_t count) {
        std::lock_guard lock(mutex_);
        taken_ = count;
    }
    void hold() { held_ = true; }
    void release() {
        std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }
    void wait_for_starts(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_.size() >= count; });
    }
    std::size_t failing_ = static_cast<std::size_t>(-1);
    int most_at_once() const { return most_at_once_; }
    long ahead() const { return ahead_; }
    std::vector<std::size_t> started() const { return started_; }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::size_t> started_;
    std::size_t taken_ = 0;
    long ahead_ = 0;
    int under_way_ = 0;
    int most_at_once_ = 0;
    bool held_ = false;
};

TEST(PrefetchQueue, HandsOutEveryItemInOrderWithABoundedNumberUnderWayAhead) {
    for (const int workers : {1, 2, 3}) {
        SCOPED_TRACE(workers);
        Workshop workshop;
        PrefetchQueue queue(10, [&](std::size_t i) { return workshop.make(i); }, {workers});
        for (std::size_t i = 0; i < 10; ++i) {
            EXPECT_EQ(queue.take(i)->data()[0], i);
            workshop.taken(i + 1);
        }
        EXPECT_LE(workshop.most_at_once(), workers);
        // Never more than `workers` items beyond those taken (the caller
        // notes a take just after the queue does, hence at most `workers`).
        EXPECT_LE(workshop.ahead(), workers);
        auto started = workshop.started();
        std::sort(started.begin(), started.end());
        EXPECT_EQ(started, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }
}

TEST(PrefetchQueue, MakesTwoItemsAtOnceWhileTheCallerWaits) {
    if (WorkerPool::shared().size() < 2) GTEST_SKIP() << "one core: the pool makes one item at a time";
    Workshop workshop;
    workshop.hold();
    PrefetchQueue queue(4, [&](std::size_t i) { return workshop.make(i); }, {2});
    // Both threads are inside an item before the first is taken.
    workshop.wait_for_starts(2);
    EXPECT_EQ(workshop.most_at_once(), 2);
    workshop.release();
    for (std::size_t i = 0; i < 4; ++i) queue.take(i);
}

TEST(PrefetchQueue, AFailureReachesTheCallerAtItsOwnItem) {
    Workshop workshop;
    workshop.failing_ = 2;
    PrefetchQueue queue(5, [&](std::size_t i) { return workshop.make(i); }, {2});
    EXPECT_EQ(queue.take(0)->data()[0], 0);
    EXPECT_EQ(queue.take(1)->data()[0], 1);
    try {
        queue.take(2);
        FAIL() << "item 2 did not fail";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "item 2 failed");
    }
    EXPECT_THROW(queue.take(5), std::out_of_range);
}

TEST(PrefetchQueue, CancellingEndsAWaitingTake) {
    Workshop workshop;
    workshop.hold();
    std::atomic<bool> cancel = false;
    PrefetchQueue queue(3, [&](std::size_t i) { return workshop.make(i); }, {2, &cancel});
    workshop.wait_for_starts(1);
    cancel = true;
    EXPECT_THROW(queue.take(0), RenderCancelled);
    workshop.release();
}

TEST(PrefetchQueue, GoingAwayEarlyWaitsOnlyForTheItemsUnderWay) {
    Workshop workshop;
    {
        PrefetchQueue queue(50, [&](std::size_t i) { return workshop.make(i); }, {2});
        queue.take(0);
    }
    EXPECT_LE(workshop.started().size(), 3u);
}

TEST(PrefetchQueue, LoadsWithoutStartingThreadsOfItsOwn) {
    WorkerPool::shared();
    const fault_injection::ArmedFault no_threads(fault_injection::Fault::thread_start);
    PrefetchQueue queue(4, frame_of, {2});
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(queue.take(i)->data()[0], i);
}

}  // namespace
}  // namespace vistaloom
