// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vector>

#include <vistaloom/render_plan.h>
#include "timeline.h"

namespace vistaloom {

// The plan of a generation as callers see it: `settings` (frame rate, size,
// seconds per image, interval and resize mode, already filled in) completed
// with the images' zoom types and starts, the transition pool and the
// transitions that the timeline holds.
RenderPlan describe_plan(RenderPlan settings, const std::vector<TimelineImage>& images,
                         const TransitionPool& pool, const Timeline& timeline);

}  // namespace vistaloom
