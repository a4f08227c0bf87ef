// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>

#include "box.h"

namespace vistaloom {

// A view's magnification: 1 shows the largest canvas-shaped crop of the
// photo (the crop fill mode shows), 2 half its width, 4 a quarter.
inline constexpr double MIN_VIEW_SCALE = 1.0;
inline constexpr double MAX_VIEW_SCALE = 4.0;

// The part of a photo the canvas shows: its centre, as fractions (0 to 1)
// of the upright photo's width and height, and its magnification `scale`
// (MIN_VIEW_SCALE to MAX_VIEW_SCALE).
struct PhotoView {
    double x = 0.5;
    double y = 0.5;
    double scale = 1.0;
    friend bool operator==(const PhotoView&, const PhotoView&) = default;
};

// A slide's motion over its photo, chosen by hand: the picture moves from
// the start view to the end view over the slide's hold, centre and
// magnification linear in time. Without an end view it stands still at its
// start view.
struct ViewPath {
    PhotoView from;
    std::optional<PhotoView> to;
    const PhotoView& end() const { return to ? *to : from; }
    friend bool operator==(const ViewPath&, const ViewPath&) = default;
};

// A photo's upright size in pixels, and the canvas's.
struct ViewFrame {
    double photo_width = 0;
    double photo_height = 0;
    double canvas_width = 1080;
    double canvas_height = 1920;
};

// The rectangle of the photo that `view` shows, in the upright photo's
// pixels: the canvas-shaped fill crop divided by its scale, about its
// centre moved as little as keeps it within the photo.
Box view_box(const PhotoView& view, const ViewFrame& frame);

// `view` with its centre where view_box puts it, so that it lies within the
// photo; its scale kept within MIN_VIEW_SCALE to MAX_VIEW_SCALE.
PhotoView clamped_view(const PhotoView& view, const ViewFrame& frame);

}  // namespace vistaloom
