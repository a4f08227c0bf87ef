// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "progress_report.h"

namespace vistaloom {

// A background thread that reports the writing's progress: at once, then
// every `interval`, until stopped. The writer tells
// it how many frames it has handed to the encoder with frames_done(). The
// thread is detached and keeps its state alive itself, so it never holds up
// the process and a watcher that outlives its owner does no harm: once
// stop() has set the flag no report begins, and a report that throws is
// lost without ending the thread (or the process).
class ProgressWatcher {
public:
    static constexpr std::chrono::milliseconds default_interval{1500};
    static constexpr std::chrono::milliseconds default_stop_wait{3000};

    // Starts the thread; throws ThreadStartError when it cannot. The report's
    // sink may be null (then nothing is reported). It is called until stop() returns,
    // and after that only by a report that was under way before and outlasted
    // the wait, a call of its own still running.
    ProgressWatcher(ProgressReport report, std::int64_t total_frames,
                    std::chrono::milliseconds interval = default_interval);
    // Stops the watcher if stop() was not called. It never waits a second
    // time: the owner's wait is the only one.
    ~ProgressWatcher();
    ProgressWatcher(const ProgressWatcher&) = delete;
    ProgressWatcher& operator=(const ProgressWatcher&) = delete;

    // How many frames the encoder has been handed so far. Any thread.
    void frames_done(std::int64_t frames);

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
