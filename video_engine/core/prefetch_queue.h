// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

#include <vistaloom/frame.h>
#include "task_group.h"

namespace vistaloom {

// Makes frames 0, 1, ... count − 1 with `make` on the shared worker pool, a
// bounded number ahead of the caller, and hands them out in order. Used
// where each item is mostly serial work (decoding an image file) that would
// otherwise leave cores idle.
class PrefetchQueue {
public:
    using Maker = std::function<FramePtr(std::size_t index)>;

    struct Options {
        // How many frames may be under way or waiting beyond the ones
        // already taken, so also how many are made at once.
        int workers = 2;
        // Tested between items; when set, take() throws RenderCancelled.
        const std::atomic<bool>* cancel = nullptr;
    };

    // Sends the first items to the pool. Throws ThreadStartError when the
    // pool cannot be started.
    PrefetchQueue(std::size_t count, Maker make, Options options);
    // Waits for the frames being made; those not yet started are not made.
    ~PrefetchQueue();
    PrefetchQueue(const PrefetchQueue&) = delete;
    PrefetchQueue& operator=(const PrefetchQueue&) = delete;

    // Frame `index`, waiting for it if need be; rethrows the error that
    // making it raised. Frames are taken in order, each once.
    FramePtr take(std::size_t index);

private:
    // Every item has its slot from the start, so finishing an item on the
    // pool needs no memory.
    struct Slot {
        bool ready = false;
        FramePtr frame;
        std::exception_ptr error;
    };
    void send_work();
    void make_next();
    bool cancelled() const;

    const std::size_t count_;
    const Maker make_;
    const Options options_;
    const std::size_t ahead_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Slot> slots_;
    std::size_t next_ = 0;    // the next index a task starts
    std::size_t taken_ = 0;   // how many the caller has taken
    std::size_t queued_ = 0;  // tasks sent that have not started
    bool stopping_ = false;
    TaskGroup tasks_;
};

}  // namespace vistaloom
