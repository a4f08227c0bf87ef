// SPDX-License-Identifier: GPL-2.0-or-later
#include "plan.h"

namespace vistaloom {

RenderPlan describe_plan(RenderPlan settings, const std::vector<TimelineImage>& images,
                         const TransitionPool& pool, const Timeline& timeline) {
    RenderPlan plan = std::move(settings);
    plan.total_frames = timeline.entries.size();
    plan.images.clear();
    for (const auto& image : images) plan.images.push_back({image.path, image.zoom_type});
    plan.transition_pool.assign(pool.begin(), pool.end());
    plan.transitions.clear();
    for (const auto& transition : timeline.transitions) {
        plan.transitions.push_back({transition.boundary, transition.kind});
    }
    return plan;
}

}  // namespace vistaloom
