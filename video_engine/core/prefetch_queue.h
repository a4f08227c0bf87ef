// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <vistaloom/frame.h>

namespace vistaloom {

// Makes frames 0, 1, ... count − 1 with `make` on a few threads of its own,
// a bounded number ahead of the caller, and hands them out in order. Used
// where each item is mostly serial work (decoding an image file) that would
// otherwise leave cores idle.
class PrefetchQueue {
public:
    using Maker = std::function<FramePtr(std::size_t index)>;

    struct Options {
        // Threads making frames; also how many frames may be under way or
        // waiting beyond the ones already taken.
        int workers = 2;
        // Tested between items; when set, take() throws RenderCancelled.
        const std::atomic<bool>* cancel = nullptr;
    };

    // Starts the threads. Throws ThreadStartError when not one can be started.
    PrefetchQueue(std::size_t count, Maker make, Options options);
    // Stops the threads after the frames they are making.
    ~PrefetchQueue();
    PrefetchQueue(const PrefetchQueue&) = delete;
    PrefetchQueue& operator=(const PrefetchQueue&) = delete;

    // Frame `index`, waiting for it if need be; rethrows the error that
    // making it raised. Frames are taken in order, each once.
    FramePtr take(std::size_t index);

private:
    struct Slot {
        FramePtr frame;
        std::exception_ptr error;
    };
    void work();
    bool cancelled() const;

    const std::size_t count_;
    const Maker make_;
    const Options options_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::size_t, Slot> done_;
    std::size_t next_ = 0;   // the next index a thread starts
    std::size_t taken_ = 0;  // how many the caller has taken
    bool stopping_ = false;
    std::vector<std::jthread> workers_;
};

}  // namespace vistaloom
