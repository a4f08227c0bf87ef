// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <vistaloom/canvas.h>
#include <vistaloom/modes.h>
#include <vistaloom/slideshow.h>
#include "byte_range_io.h"
#include "clip_filter_graph.h"
#include "frame_stream.h"
#include "process_image.h"

namespace vistaloom {

// How a clip plays as a slide.
struct PlannedClip {
    // How long it plays: its own length, or its part from the slide's in
    // point to its out point (to its end without one), or the slide's
    // seconds when shorter, at most 60 s.
    double seconds = 0;
    bool cut = false;    // its own length (or what follows its in point) is over 60 s
    bool has_sound = false;
    double in = 0;       // where in the clip it starts, in seconds of the clip's own time
    // The clip's first shown frame on its file's clock: its sound at the in
    // point lies this much later.
    double first_frame_seconds = 0;
};

// A clip as a slide: its first picture fitted to the canvas (framing by
// faces never applies), and how it plays.
struct LoadedClip {
    FittedImage first;
    PlannedClip clip;
};

// The shape a clip's frames take on the canvas, fitted or filled as photos are.
ClipPicture clip_picture(ResizeMode mode, CanvasSize canvas);

// Opens the clip of `slide` (closing it again) to check it, fit its first
// picture (at its in point) and learn its length. An in point past the
// clip's end plays its last frame, an out point past it plays to its end.
// Throws EngineError naming the clip.
LoadedClip load_clip(const Slide& slide, ResizeMode mode, CanvasSize canvas);

// A slide's video as the frames play it: its file and the frames of its
// run, the shots of its moments 0 to frames − 1; no path for a still.
struct ClipRun {
    std::string path;
    int frames = 0;
    ClipBytes bytes{};  // the part of the file that holds the video
    // A moving photo's video: only its motion shots (ShotRecipe::motion)
    // are the video's; the rest, and its first picture, are the photo's.
    bool before_still = false;
    // The picture its first moment shows, when the plan fitted it, so a
    // clip held at its start through a transition is not decoded until it
    // plays; none: decoded.
    FramePtr first_picture{};
    PictureText text{};  // laid over each of its pictures; none: no words
    // The video's time its first moment shows (a trimmed clip's in point):
    // moment m shows from + m / VIDEO_FPS.
    double from = 0;
};

// `pictures` with the shots of the slides whose run in `clips` (one per
// slide, in video order) has a path made of the video's picture at the
// shot's moment under the run's text, decoded as the video is made with at
// most two clips open.
RecipeMaker with_clips(RecipeMaker pictures, std::vector<ClipRun> clips, ResizeMode mode, CanvasSize canvas);

}  // namespace vistaloom
