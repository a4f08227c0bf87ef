// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

#include <vistaloom/frame.h>
#include "frame_stream.h"
#include "timeline.h"

namespace vistaloom {

// Makes frames 0, 1, ... count − 1 with `make` on the shared worker pool, a
// bounded number ahead of the caller, and hands them out in order. Used
// where each item is mostly serial work (decoding an image file) that would
// otherwise leave cores idle. The look-ahead is the frame stream's, over a
// timeline of one picture per item.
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
    PrefetchQueue(const PrefetchQueue&) = delete;
    PrefetchQueue& operator=(const PrefetchQueue&) = delete;

    // Frame `index`, waiting for it if need be; rethrows the error that
    // making it raised. Frames are taken in order, each once.
    FramePtr take(std::size_t index);

private:
    Timeline items_;
    // Waits, when it goes, for the frames being made; those not yet started
    // are not made.
    FrameStream stream_;
};

}  // namespace vistaloom
