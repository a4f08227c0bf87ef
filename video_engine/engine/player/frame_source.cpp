// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/frame_source.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "clip_slides.h"
#include "image_decoder.h"
#include "lanczos_resample.h"
#include "picture_text.h"
#include "plan_frames.h"
#include "planned_video.h"
#include "seekable_frames.h"

namespace vistaloom {
namespace {

// The fitted images at a smaller size, each scaled once, when first shown,
// with their text drawn again for that size (text is sharper drawn small
// than scaled down), set as for the plan's canvas, so that its lines break
// where the video's do.
class ScaledImages {
public:
    ScaledImages(const PlannedVideo& video, CanvasSize size)
        : video_(video), size_(size), scaled_(video.slides.size()), texts_(video.slides.size()) {}

    const FramePtr& image(std::size_t index) {
        FramePtr& scaled = scaled_.at(index);
        if (!scaled) {
            const FramePtr& fitted = video_.slides.at(index).fitted.frame;
            const PixelSize to = scaled_size(index);
            scaled = make_frame(resample_lanczos(fitted->view(), to.width, to.height));
        }
        return scaled;
    }
    // A picture moving along its view path: the path over the scaled
    // picture, for frames of this size.
    std::optional<ShotView> view(std::size_t index) const {
        const PlannedSlide& slide = video_.slides.at(index);
        std::optional<ShotView> view = shot_view(slide, size_.width, size_.height);
        if (!view) return std::nullopt;
        const PixelSize to = scaled_size(index);
        view->motion = view->motion.scaled(static_cast<double>(to.width) / slide.fitted.frame->width(),
                                           static_cast<double>(to.height) / slide.fitted.frame->height());
        return view;
    }
    // Only an image with text on the canvas has text at this size.
    const PictureText& text(std::size_t index) {
        std::optional<PictureText>& text = texts_.at(index);
        if (!text) {
            text.emplace();
            const PlannedSlide& slide = video_.slides.at(index);
            if (slide.text_image) *text = draw_picture_text(slide.text, video_.text_canvas, size_);
        }
        return *text;
    }
    // The zoom centre in the scaled picture's pixels.
    std::optional<ZoomCentre> centre(std::size_t index) const {
        const std::optional<ZoomCentre>& centre = video_.slides.at(index).fitted.zoom_centre;
        if (!centre) return std::nullopt;
        return ZoomCentre{centre->x * size_.width / video_.canvas.width,
                          centre->y * size_.height / video_.canvas.height};
    }

private:
    // A fitted picture at the size; a view path's picture as much smaller
    // as the frames are.
    PixelSize scaled_size(std::size_t index) const {
        const PlannedSlide& slide = video_.slides.at(index);
        if (!slide.view) return {size_.width, size_.height};
        const FramePtr& picture = slide.fitted.frame;
        const auto scaled = [](int side, int to, int from) {
            return std::max(1, static_cast<int>(std::lround(static_cast<double>(side) * to / from)));
        };
        return {scaled(picture->width(), size_.width, video_.canvas.width),
                scaled(picture->height(), size_.height, video_.canvas.height)};
    }

    const PlannedVideo& video_;
    CanvasSize size_;
    std::vector<FramePtr> scaled_;
    std::vector<std::optional<PictureText>> texts_;
};

// The maker of a plan's frames at a smaller size: the fitted photos scaled
// down, and the clips decoded at that size, each under its text drawn for it.
RecipeMaker scaled_maker(const PlannedVideo& video, CanvasSize size) {
    auto images = std::make_shared<ScaledImages>(video, size);
    std::vector<ClipRun> clips;
    for (std::size_t i = 0; i < video.slides.size(); ++i) {
        ClipRun& clip = clips.emplace_back(clip_run(video.slides[i]));
        if (!clip.path.empty()) clip.text = images->text(i);
    }
    return with_clips(picture_maker([images](std::size_t image) {
                          return ShotPicture{images->image(image), images->centre(image), images->text(image),
                                             images->view(image)};
                      }),
                      std::move(clips), video.slideshow.resize, size);
}

}  // namespace

struct FrameSource::State {
    State(SlideshowPlan plan, CanvasSize size)
        : plan(std::move(plan)),
          size(size),
          frames(this->plan.video().timeline,
                 size == this->plan.canvas() ? frame_maker(this->plan.video()) : scaled_maker(this->plan.video(), size)) {}

    SlideshowPlan plan;
    CanvasSize size;
    SeekableFrames frames;
};

FrameSource::FrameSource(SlideshowPlan plan) : FrameSource(plan, plan.canvas()) {}

FrameSource::FrameSource(SlideshowPlan plan, CanvasSize size) {
    if (size.width <= 0 || size.height <= 0 || size.width > plan.canvas().width ||
        size.height > plan.canvas().height) {
        throw std::invalid_argument("a frame source is at most the canvas's size");
    }
    state_ = std::make_unique<State>(std::move(plan), size);
}

FrameSource::~FrameSource() = default;
FrameSource::FrameSource(FrameSource&&) noexcept = default;
FrameSource& FrameSource::operator=(FrameSource&&) noexcept = default;

std::size_t FrameSource::frame_count() const { return state_->frames.size(); }
CanvasSize FrameSource::size() const { return state_->size; }

FramePtr FrameSource::frame_at(std::size_t index) {
    if (index >= frame_count()) throw std::out_of_range("no frame at that index");
    return state_->frames.frame(index);
}

}  // namespace vistaloom
