#include "progress_watcher.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>

#include "threads.h"

namespace vistaloom {

int watcher_percent(double elapsed, double total_sec) {
    const double estimated = total_sec * 1.5;
    const double ratio = std::min(elapsed / std::max(estimated, 1.0), 0.99);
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
};

ProgressWatcher::ProgressWatcher(ProgressSink* logger, double total_sec,
                                 std::chrono::milliseconds interval)
    : state_(std::make_shared<State>()) {
    start_thread("watch the writing", [state = state_, logger, total_sec, interval] {
        const auto start = std::chrono::steady_clock::now();
        std::unique_lock lock(state->mutex);
        // The flag is tested before every pass; the wait between passes ends
        // early when the flag is set, instead of sleeping its full length.
        while (!state->stop_requested) {
            lock.unlock();
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            report(logger, watcher_percent(elapsed.count(), total_sec));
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

bool ProgressWatcher::stop(std::chrono::milliseconds wait) {
    stopped_ = true;
    std::unique_lock lock(state_->mutex);
    state_->stop_requested = true;
    state_->changed.notify_all();
    return state_->changed.wait_for(lock, wait, [&] { return state_->ended; });
}

}  // namespace vistaloom
