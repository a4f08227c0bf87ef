// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "canvas.h"
#include "engine_layer.h"
#include "frame.h"
#include "slideshow_plan.h"

namespace vistaloom {

// The frames of a plan for a player that plays and scrubs: the shared
// worker pool makes the frames from where playing stands a few ahead, one
// at a time, so a player never waits for a frame it has not asked for and
// a paused player costs nothing. Frames that playing has passed are
// dropped, not made late. Safe to use from one thread (the interface's)
// while the pool makes frames.
class PlayerFrames {
public:
    // `ready`, when given, is called from a pool thread after each frame is
    // made (never once the object is gone): a signal to look again. Without
    // a `lookahead`, the machine's memory budget for the canvas sets it.
    PlayerFrames(SlideshowPlan plan, CanvasSize size, std::function<void()> ready = {},
                 std::optional<std::size_t> lookahead = std::nullopt);
    // Returns at once: a frame being made is finished and dropped by the pool.
    ~PlayerFrames();
    PlayerFrames(const PlayerFrames&) = delete;
    PlayerFrames& operator=(const PlayerFrames&) = delete;

    std::size_t frame_count() const;
    CanvasSize size() const;

    // Where playing stands: frame `index` is wanted first, and while
    // `playing` the lookahead after it too. Frames before it are let go.
    void aim(std::size_t index, bool playing);
    // Frame `index` when it has been made; null until then.
    FramePtr ready(std::size_t index) const;

    struct State;  // shared with the task making frames

private:
    std::shared_ptr<State> state_;
};

}  // namespace vistaloom
