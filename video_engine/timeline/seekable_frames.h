// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <list>
#include <utility>

#include <vistaloom/frame.h>
#include "frame_stream.h"
#include "timeline.h"

namespace vistaloom {

// The frames of a timeline in any order: each asked-for frame is made from
// its recipe (a transition from the frames of its two inputs), on the
// calling thread. The last few recipes made are kept, so playing forward
// makes each zoomed picture once and a transition reuses its inputs.
class SeekableFrames {
public:
    SeekableFrames(const Timeline& timeline, RecipeMaker maker, std::size_t kept = 8);

    std::size_t size() const { return timeline_.entries.size(); }
    // The frame of entry `entry`; throws std::out_of_range past the end.
    FramePtr frame(std::size_t entry);

private:
    FramePtr recipe_frame(std::size_t recipe);

    const Timeline& timeline_;
    RecipeMaker maker_;
    std::size_t kept_;
    std::list<std::pair<std::size_t, FramePtr>> recent_;  // most recent first
};

}  // namespace vistaloom
