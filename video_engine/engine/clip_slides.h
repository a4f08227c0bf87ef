// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <vistaloom/canvas.h>
#include <vistaloom/modes.h>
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

// `pictures` with the shots of clips (the images whose entry in `clips` is
// a path) made of the clip's picture at the shot's moment under the clip's
// text (its entry in `texts`, if any), decoded as the video is made with at
// most two clips open.
RecipeMaker with_clips(RecipeMaker pictures, std::vector<std::string> clips,
                       std::vector<PictureText> texts, ResizeMode mode, CanvasSize canvas, int fps);

}  // namespace vistaloom
