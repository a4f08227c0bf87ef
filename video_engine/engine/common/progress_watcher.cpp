// SPDX-License-Identifier: GPL-2.0-or-later
#include "progress_watcher.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "threads.h"

namespace vistaloom {

struct ProgressWatcher::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool stop_requested = false;
    bool ended = false;
    std::atomic<std::int64_t> frames_done{0};
};

ProgressWatcher::ProgressWatcher(ProgressReport report, std::int64_t total_frames,
                                 std::chrono::milliseconds interval)
    : state_(std::make_shared<State>()) {
    start_thread("watch the writing", [state = state_, report, total_frames, interval] {
        std::unique_lock lock(state->mutex);
        // The flag is tested before every pass; the wait between passes ends
        // early when the flag is set, instead of sleeping its full length.
        while (!state->stop_requested) {
            lock.unlock();
            report.writing(static_cast<std::size_t>(state->frames_done.load()),
                           static_cast<std::size_t>(total_frames));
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
