// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/frame_source.h>

#include <stdexcept>
#include <utility>

#include "clip_slides.h"
#include "lanczos_resample.h"
#include "plan_loaded.h"
#include "seekable_frames.h"

namespace vistaloom {
namespace {

// The fitted images at a smaller size, each scaled once, when first shown,
// with their text drawn again for that size (text is sharper drawn small
// than scaled down), set as for the plan's canvas, so that its lines break
// where the video's do.
class ScaledImages {
public:
    ScaledImages(const SlideshowPlan::Loaded& loaded, CanvasSize size)
        : loaded_(loaded),
          size_(size),
          scaled_(loaded.fitted.size()),
          texts_(loaded.fitted.size()) {}

    const FramePtr& image(std::size_t index) {
        FramePtr& scaled = scaled_.at(index);
        if (!scaled) {
            const FramePtr& fitted = loaded_.fitted.at(index);
            scaled = make_frame(resample_lanczos(fitted->view(), size_.width, size_.height));
        }
        return scaled;
    }
    // Only an image with text on the canvas has text at this size.
    const PictureText& text(std::size_t index) {
        std::optional<PictureText>& text = texts_.at(index);
        if (!text) {
            text.emplace();
            if (loaded_.text_images.at(index)) {
                *text = draw_picture_text(loaded_.texts.at(index), loaded_.text_canvas, size_);
            }
        }
        return *text;
    }
    // The zoom centre in the scaled picture's pixels.
    std::optional<ZoomCentre> centre(std::size_t index) const {
        const std::optional<ZoomCentre>& centre = loaded_.zoom_centres.at(index);
        if (!centre) return std::nullopt;
        return ZoomCentre{centre->x * size_.width / loaded_.canvas.width,
                          centre->y * size_.height / loaded_.canvas.height};
    }

private:
    const SlideshowPlan::Loaded& loaded_;
    CanvasSize size_;
    std::vector<FramePtr> scaled_;
    std::vector<std::optional<PictureText>> texts_;
};

// The maker of a plan's frames at a smaller size: the fitted photos scaled
// down, and the clips decoded at that size, each under its text drawn for it.
RecipeMaker scaled_maker(const SlideshowPlan::Loaded& loaded, CanvasSize size) {
    auto images = std::make_shared<ScaledImages>(loaded, size);
    std::vector<PictureText> clip_texts(loaded.clips.size());
    for (std::size_t i = 0; i < loaded.clips.size(); ++i)
        if (!loaded.clips[i].path.empty()) clip_texts[i] = images->text(i);
    return with_clips(picture_maker([images](std::size_t image) {
                          return ShotPicture{images->image(image), images->centre(image), images->text(image)};
                      }),
                      loaded.clips, {}, std::move(clip_texts), loaded.slideshow.resize, size, loaded.fps);
}

}  // namespace

struct FrameSource::State {
    State(SlideshowPlan plan, CanvasSize size)
        : plan(std::move(plan)),
          size(size),
          frames(this->plan.loaded().timeline,
                 size == this->plan.canvas() ? this->plan.loaded().frame_maker()
                                             : scaled_maker(this->plan.loaded(), size)) {}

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
