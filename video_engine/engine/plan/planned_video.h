// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <vector>

#include <vistaloom/canvas.h>
#include <vistaloom/frame_rate.h>
#include <vistaloom/render_plan.h>
#include <vistaloom/slideshow.h>
#include "file_stamp.h"
#include "planned_slide.h"
#include "song_layout.h"
#include "timeline.h"

namespace vistaloom {

// What a plan holds (SlideshowPlan): the description it was made from,
// every slide as planned, in video order, and the whole video as frame
// recipes, assembled once.
struct PlannedVideo {
    Slideshow slideshow;
    CanvasSize canvas;
    // The canvas the words are set for: the canvas, or for a player's plan
    // the video's, so that they break their lines where the video's do.
    CanvasSize text_canvas;
    int decode_margin = 2;  // as ReducedPlan's
    // The music's file as it was before it was read; none without music.
    std::optional<FileStamp> music_stamp;
    // Several songs: each as it plays, with its file's stamp; empty for one.
    std::vector<LaidSong> songs;
    std::vector<PlannedSlide> slides;
    Timeline timeline;
    RenderPlan choices;

    // The video's length: its frames at the video's rate.
    double seconds() const { return static_cast<double>(timeline.entries.size()) / VIDEO_FPS; }
};

}  // namespace vistaloom
