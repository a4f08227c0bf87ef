// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vistaloom/canvas.h>

namespace vistaloom {

struct PlannedVideo;

// How a plan on a canvas smaller than the video's stands for the video, as
// a player's does.
struct ReducedPlan {
    // The video's canvas: the words are set for it and drawn scaled down.
    CanvasSize video;
    // Photos are decoded at least this many times the size they are
    // resampled to, where their decoder can reduce them (decode_image); the
    // video's margin is 2.
    int decode_margin = 1;
    // A plan made before on the same canvas, whose photos (and moving
    // photos' videos) this one takes where they are fitted alike and
    // unchanged (EarlierPhotos).
    const PlannedVideo* earlier = nullptr;
};

}  // namespace vistaloom
