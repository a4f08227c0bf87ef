// SPDX-License-Identifier: GPL-2.0-or-later
#include "progress_watcher.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

#include "threads.h"

namespace vistaloom {

int watcher_percent(std::int64_t frames_done, std::int64_t total_frames) {
    const double done = total_frames > 0 ? static_cast<double>(frames_done) /
                                               static_cast<double>(total_frames)
                                         : 0.0;
    const double ratio = std::min(std::max(done, 0.0), 0.99);
    return 55 + static_cast<int>(ratio * 44);
}

namespace {

// One report. A sink that throws must not end the process, which an
// exception leaving the thread would: that report is lost, the next comes
// at its time.
void report(ProgressSink* logger, int percent) noexcept {
    if (!logger) return;
    try {
        logger->update_progress(percent, "MP4書き出し中... " + std::to_string(percent) + "%");
    } catch (...) {
    }
}

}  // namespace

struct ProgressWatcher::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool stop_requested = false;
    bool ended = false;
    std::atomic<std::int64_t> frames_done{0};
};

ProgressWatcher::ProgressWatcher(ProgressSink* logger, std::int64_t total_frames,
                                 std::chrono::milliseconds interval)
    : state_(std::make_shared<State>()) {
    start_thread("watch the writing", [state = state_, logger, total_frames, interval] {
        std::unique_lock lock(state->mutex);
        // The flag is tested before every pass; the wait between passes ends
        // early when the flag is set, instead of sleeping its full length.
        while (!state->stop_requested) {
            lock.unlock();
            report(logger, watcher_percent(state->frames_done.load(), total_frames));
            lock.lock();
            state->changed.wait_for(lock, interval, [&] { return state->stop_requested; });
        }
        state->ended = true;
        state->changed.notify_all();
    }).detach();
}

ProgressWatcher::~ProgressWatcher() {
    if (!stopped_) stop();
}

void ProgressWatcher::frames_done(std::int64_t frames) { state_->frames_done.store(frames); }

bool ProgressWatcher::stop(std::chrono::milliseconds wait) {
    stopped_ = true;
    std::unique_lock lock(state_->mutex);
    state_->stop_requested = true;
    state_->changed.notify_all();
    return state_->changed.wait_for(lock, wait, [&] { return state_->ended; });
}

}  // namespace vistaloom
