#pragma once

#include <chrono>
#include <memory>

#include <vistaloom/progress_sink.h>

namespace vistaloom {

// The write progress the watcher shows after `elapsed` seconds of writing a
// video of `total_sec` seconds: 55 + trunc(min(elapsed / max(total_sec × 1.5,
// 1), 0.99) × 44), so it climbs from 55 and stays at 98.
int watcher_percent(double elapsed, double total_sec);

// A background thread that reports estimated write progress to a sink: at
// once, then every `interval`, "MP4書き出し中... {pct}%", until stopped. The
// thread is detached and keeps its state alive itself, so it never holds up
// the process and a watcher that outlives its owner does no harm: once
// stop() has set the flag no report begins, and a report that throws is
// lost without ending the thread (or the process).
class ProgressWatcher {
public:
    static constexpr std::chrono::milliseconds default_interval{1500};
    static constexpr std::chrono::milliseconds default_stop_wait{3000};

    // Starts the thread; throws ThreadStartError when it cannot. `logger` may
    // be null (then nothing is reported). It is called until stop() returns,
    // and after that only by a report that was under way before and outlasted
    // the wait, a call of its own still running.
    ProgressWatcher(ProgressSink* logger, double total_sec,
                    std::chrono::milliseconds interval = default_interval);
    // Stops the watcher if stop() was not called. It never waits a second
    // time: the owner's wait is the only one.
    ~ProgressWatcher();
    ProgressWatcher(const ProgressWatcher&) = delete;
    ProgressWatcher& operator=(const ProgressWatcher&) = delete;

    // Sets the stop flag and waits up to `wait` for the thread to end. A
    // report already under way is still made; none follows. Returns whether
    // the thread has ended.
    bool stop(std::chrono::milliseconds wait = default_stop_wait);

private:
    struct State;
    std::shared_ptr<State> state_;
    bool stopped_ = false;
};

}  // namespace vistaloom
