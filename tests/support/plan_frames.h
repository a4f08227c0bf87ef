// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vector>

#include <vistaloom/frame.h>
#include <vistaloom/frame_source.h>
#include <vistaloom/slideshow_plan.h>

namespace vistaloom::test_support {

// Every frame of a plan's video, in order, as its frame source makes them.
inline std::vector<FramePtr> all_frames(const SlideshowPlan& plan) {
    FrameSource source(plan);
    std::vector<FramePtr> frames;
    for (std::size_t k = 0; k < source.frame_count(); ++k) frames.push_back(source.frame_at(k));
    return frames;
}

}  // namespace vistaloom::test_support
