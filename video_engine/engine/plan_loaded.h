// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <vistaloom/frame.h>
#include <vistaloom/slide_text.h>
#include <vistaloom/slideshow_plan.h>
#include "clip_slides.h"
#include "frame_stream.h"
#include "timeline.h"
#include "zoom.h"

namespace vistaloom {

// What a plan holds: the description it was made from, every image fitted
// to the canvas in video order with the point its zoom grows around, and
// the whole video as frame recipes, assembled once.
struct SlideshowPlan::Loaded {
    Slideshow slideshow;
    CanvasSize canvas;
    int fps = 24;
    std::vector<FramePtr> fitted;
    std::vector<std::optional<ZoomCentre>> zoom_centres;
    // Per image: the clip decoded as the video is made; none for photos.
    std::vector<ClipRun> clips;
    std::vector<bool> clip_sound;  // per image: a clip with a sound stream
    // Each image's words, and them drawn for the canvas (none where an image
    // has no text).
    std::vector<SlideText> texts;
    std::vector<PictureText> text_images;
    Timeline timeline;
    RenderPlan choices;

    // The maker of the video's frames: zoomed fitted images and clips under
    // their text, and transitions.
    RecipeMaker frame_maker() const;
};

// A slide's text drawn once for a canvas of `canvas`'s size, to be laid over
// each of its picture's frames; none when there is nothing to draw.
PictureText draw_picture_text(const SlideText& text, CanvasSize canvas);

// plan() on a canvas of any size (even sides), such as a small one that
// keeps a test quick; the slideshow's canvas shape is then only its name.
SlideshowPlan plan_on_canvas(const Slideshow& slideshow, CanvasSize canvas,
                             ProgressSink* progress, const std::atomic<bool>* cancel);

}  // namespace vistaloom
