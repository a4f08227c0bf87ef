// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <memory>

#include "canvas.h"
#include "engine_layer.h"
#include "frame.h"
#include "slideshow_plan.h"

namespace vistaloom {

// The frames of a plan's video, any one at any time and in any order, for a
// player that scrubs. At the canvas size they equal the frames render()
// writes; at a smaller size (same shape) each fitted image is scaled down
// once and the frame is made at that size. Frames near the last one asked
// for are kept, so playing forward makes each picture once.
// Not for several threads at once: give each thread its own source.
class FrameSource {
public:
    explicit FrameSource(SlideshowPlan plan);
    FrameSource(SlideshowPlan plan, CanvasSize size);
    ~FrameSource();
    FrameSource(FrameSource&&) noexcept;
    FrameSource& operator=(FrameSource&&) noexcept;

    std::size_t frame_count() const;
    CanvasSize size() const;
    // Frame `index` (0 to frame_count() − 1); throws std::out_of_range past it.
    FramePtr frame_at(std::size_t index);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace vistaloom
