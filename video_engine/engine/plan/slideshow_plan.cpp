// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/slideshow_plan.h>

#include <utility>

#include <vistaloom/cover_order.h>
#include <vistaloom/destination.h>
#include <vistaloom/frame_rate.h>
#include "planned_video.h"

namespace vistaloom {

SlideshowPlan::SlideshowPlan(std::shared_ptr<const PlannedVideo> video) : video_(std::move(video)) {}

const Slideshow& SlideshowPlan::slideshow() const { return video_->slideshow; }
const RenderPlan& SlideshowPlan::choices() const { return video_->choices; }
CanvasSize SlideshowPlan::canvas() const { return video_->canvas; }
int SlideshowPlan::fps() const { return VIDEO_FPS; }
std::size_t SlideshowPlan::frame_count() const { return video_->timeline.entries.size(); }
double SlideshowPlan::seconds() const { return video_->seconds(); }

std::vector<Slide> slides_in_video_order(const Slideshow& slideshow) {
    return cover_first(slideshow.slides, static_cast<long long>(slideshow.cover));
}

std::optional<double> loudness_target(const Slideshow& slideshow) {
    switch (slideshow.loudness.choice) {
        case LoudnessSetting::Choice::off: return std::nullopt;
        case LoudnessSetting::Choice::target: return slideshow.loudness.target_lufs;
        case LoudnessSetting::Choice::destination: break;
    }
    return limits_of(slideshow.destination).loudness_lufs;
}

}  // namespace vistaloom
