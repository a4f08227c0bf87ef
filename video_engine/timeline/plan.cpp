// SPDX-License-Identifier: GPL-2.0-or-later
#include "plan.h"

namespace vistaloom {

namespace {

// The image whose picture a recipe brings in: a transition's is that of
// its incoming frame.
int image_shown(const Timeline& timeline, std::size_t recipe) {
    while (const auto* transition = std::get_if<TransitionRecipe>(&timeline.recipes[recipe])) {
        recipe = transition->incoming;
    }
    return std::get<ShotRecipe>(timeline.recipes[recipe]).image;
}

}  // namespace

RenderPlan describe_plan(RenderPlan settings, const std::vector<TimelineImage>& images,
                         const TransitionPool& pool, const Timeline& timeline) {
    RenderPlan plan = std::move(settings);
    plan.total_frames = timeline.entries.size();
    plan.images.clear();
    for (const auto& image : images) {
        RenderPlan::Image& entry = plan.images.emplace_back();
        entry.path = image.path;
        entry.zoom = image.zoom_type;
    }
    // Images are spliced in order, so each starts after the one before.
    std::size_t next = 1;
    for (std::size_t entry = 0; entry < timeline.entries.size() && next < plan.images.size(); ++entry) {
        if (image_shown(timeline, timeline.entries[entry]) == static_cast<int>(next)) {
            plan.images[next++].start = static_cast<double>(entry) / plan.fps;
        }
    }
    plan.transition_pool.assign(pool.begin(), pool.end());
    plan.transitions.clear();
    for (const auto& transition : timeline.transitions) {
        plan.transitions.push_back({transition.boundary, transition.kind, transition.frames});
    }
    return plan;
}

}  // namespace vistaloom
