// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <vector>

#include <vistaloom/frame.h>
#include <vistaloom/modes.h>
#include <vistaloom/rgb_image.h>
#include "bilinear_zoom.h"

namespace vistaloom {

// One image's run of frames: the building blocks that both a whole run made
// at once and the streaming timeline use, so each frame of a run is the same
// whichever way it is made.

// trunc(duration_sec × fps); 0 for anything below one frame.
int run_frame_count(double duration_sec, int fps);

// The zoom scale of frame `index` of a `count`-frame run: "in" goes from
// 1.0 to 1.1, "out" from 1.1 to 1.0, "none" stays at 1.0.
double run_frame_scale(ZoomType zoom, int index, int count);

// True when `scale` is close enough to 1 that the frame is shown unchanged.
bool zoom_is_identity(double scale);

// The size the frame is resampled to before the crop: (trunc(w × scale),
// trunc(h × scale)). Two scales with the same scaled size give equal frames.
struct ScaledSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const ScaledSize&, const ScaledSize&) = default;
};
ScaledSize zoom_scaled_size(int width, int height, double scale);

// A point a zoom grows around, in pixels from the frame's top-left corner.
// Without one a zoom grows around the frame's centre with whole-pixel sizes
// (the scaled size truncated, the crop halved); with one it keeps that point
// where it is, sizes and offsets sub-pixel, so a run's edges glide instead of
// stepping a pixel at a time.
struct ZoomCentre {
    double x = 0;
    double y = 0;
};

// A run as the distinct pictures it shows. The scale reaches the pixels
// only through the scaled size, so frames of equal scaled size show the same
// picture; each is listed once, with the first scale that gives it, in order
// of first appearance. Unzoomed frames show the image itself (scale 1.0).
// A sub-pixel zoom (`whole_pixels` false) shows a picture of its own at
// every scale.
struct RunPictures {
    std::vector<double> scales;   // one per distinct picture
    std::vector<int> picture_of;  // per frame of the run: an index into scales
};
RunPictures run_pictures(int width, int height, ZoomType zoom, int count,
                         bool whole_pixels = true);

// The whole run of `count` frames of `image`, equal frames shared; unzoomed
// frames are `image` itself.
FrameSequence zoom_run(const FramePtr& image, ZoomType zoom, int count,
                       const std::optional<ZoomCentre>& centre = std::nullopt);

// The frame enlarged by `scale` about its centre, or about `centre`, and
// cut back to its size; the frame itself when zoom_is_identity(scale).
FramePtr zoom_frame(const FramePtr& frame, double scale,
                    const std::optional<ZoomCentre>& centre = std::nullopt);

// The same as zoom_frame, as pixels of its own to draw on: a copy of the
// frame when zoom_is_identity(scale).
RgbImage zoom_pixels(const FramePtr& frame, double scale,
                     const std::optional<ZoomCentre>& centre = std::nullopt);

// The same zoom as a new image whatever the scale: only the central window
// that survives the crop is resampled, never the whole enlarged picture.
// Throws EngineError when the scale leaves no pixels or is beyond any size.
RgbImage zoom_image(ImageView source, double scale);

// The zoom as a window that makes its rows on demand, for kernels that
// consume a zoomed picture row by row without storing it.
BilinearWindow zoom_window(ImageView source, double scale);

// The sub-pixel zoom about `centre`, kept within the frame so the picture
// never leaves it.
BilinearWindow zoom_window(ImageView source, double scale, ZoomCentre centre);

}  // namespace vistaloom
