// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <vistaloom/frame.h>
#include <vistaloom/frame_rate.h>
#include <vistaloom/slide_text.h>
#include <vistaloom/slideshow_plan.h>
#include "clip_slides.h"
#include "file_stamp.h"
#include "frame_stream.h"
#include "timeline.h"
#include "zoom.h"

namespace vistaloom {

// What a plan holds: the description it was made from, every image fitted
// to the canvas in video order with the point its zoom grows around, and
// the whole video as frame recipes, assembled once.
struct SlideshowPlan::Loaded {
    Slideshow slideshow;
    std::vector<Slide> slides;  // the slides planned, in video order
    CanvasSize canvas;
    // The canvas the words are set for: the canvas, or for a player's plan
    // the video's, so that they break their lines where the video's do.
    CanvasSize text_canvas;
    int fps = VIDEO_FPS;
    int decode_margin = 2;  // as ReducedPlan's
    std::vector<FramePtr> fitted;
    // Per image: its file as it was before it was read; none for a file
    // that could not be looked at.
    std::vector<std::optional<FileStamp>> file_stamps;
    std::optional<FileStamp> music_stamp;  // the music's, likewise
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

// A slide's text set for a canvas of `set_for`'s size and drawn once for
// `canvas` (the same or smaller, of the same shape), to be laid over each of
// its picture's frames; none when there is nothing to draw.
PictureText draw_picture_text(const SlideText& text, CanvasSize set_for, CanvasSize canvas);

// plan() on a canvas of any size (even sides), such as a small one that
// keeps a test quick; the slideshow's canvas shape is then only its name.
SlideshowPlan plan_on_canvas(const Slideshow& slideshow, CanvasSize canvas,
                             ProgressSink* progress, const std::atomic<bool>* cancel);
// A plan on a canvas smaller than the video's that stands for the video,
// as a player's does.
struct ReducedPlan {
    // The video's canvas: the words are set for it and drawn scaled down.
    CanvasSize video;
    // Photos are decoded at least this many times the size they are
    // resampled to, where their decoder can reduce them (decode_image); the
    // video's margin is 2.
    int decode_margin = 1;
    // A plan made before on the same canvas, whose photos this one takes
    // where they are fitted alike and unchanged (EarlierPhotos).
    const SlideshowPlan::Loaded* earlier = nullptr;
};
SlideshowPlan plan_on_canvas(const Slideshow& slideshow, CanvasSize canvas, const ReducedPlan& reduced,
                             ProgressSink* progress, const std::atomic<bool>* cancel);

}  // namespace vistaloom
