// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <vistaloom/canvas.h>
#include <vistaloom/modes.h>
#include "byte_range_io.h"
#include "clip_filter_graph.h"
#include "frame_stream.h"
#include "process_image.h"

namespace vistaloom {

// A clip as a slide: its first picture fitted to the canvas (framing by
// faces never applies), and how long it plays.
struct LoadedClip {
    FittedImage first;
    double seconds = 0;  // its own length, or the slide's seconds when shorter, at most 60 s
    bool cut = false;    // its own length is over 60 s
    bool has_sound = false;
};

// The shape a clip's frames take on the canvas, fitted or filled as photos are.
ClipPicture clip_picture(ResizeMode mode, CanvasSize canvas);

// Opens the clip (closing it again) to check it, fit its first picture and
// learn its length. Throws EngineError naming the clip.
LoadedClip load_clip(const std::string& path, std::optional<double> slide_seconds, ResizeMode mode,
                     CanvasSize canvas);

// A clip's place in the video: its file and the frames of its run, the
// shots of its moments 0 to frames − 1; no path for a photo.
struct ClipRun {
    std::string path;
    int frames = 0;
    ClipBytes bytes{};  // the part of the file that holds the video
    // A moving photo's video: only its motion shots (ShotRecipe::motion)
    // are the video's; the rest, and its first picture, are the photo's.
    bool before_still = false;
};

// `pictures` with the shots of clips (the images whose entry in `clips`
// has a path) made of the clip's picture at the shot's moment under the
// clip's text (its entry in `texts`, if any), decoded as the video is made
// with at most two clips open. A clip's first moment shows its entry in
// `first_pictures`, when given (the picture the plan fitted), so a clip
// held at its start through a transition is not decoded until it plays.
RecipeMaker with_clips(RecipeMaker pictures, const std::vector<ClipRun>& clips,
                       std::vector<FramePtr> first_pictures, std::vector<PictureText> texts,
                       ResizeMode mode, CanvasSize canvas, int fps);

}  // namespace vistaloom
