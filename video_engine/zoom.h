#pragma once

#include <string_view>

#include "bilinear_zoom.h"
#include "frame.h"
#include "rgb_image.h"

namespace vistaloom {

// One image run, frame by frame: the building blocks that both the whole-run
// operation of VideoEngine and the streaming timeline use, so each frame of a
// run is the same whichever way it is made.

// trunc(duration_sec × fps); 0 for anything below one frame.
int run_frame_count(double duration_sec, int fps);

// The zoom scale of frame `index` of a `count`-frame run of `zoom_type`
// ("in", "out"; anything else stays at 1.0).
double run_frame_scale(std::string_view zoom_type, int index, int count);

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

// The frame enlarged about its centre by `scale` and cut back to its size;
// the frame itself when zoom_is_identity(scale).
FramePtr zoom_frame(const FramePtr& frame, double scale);

// The same zoom as a new image whatever the scale: only the central window
// that survives the crop is resampled, never the whole enlarged picture.
// Throws EngineError when the scale leaves no pixels or is beyond any size.
RgbImage zoom_image(ImageView source, double scale);

// The zoom as a window that makes its rows on demand, for kernels that
// consume a zoomed picture row by row without storing it.
BilinearWindow zoom_window(ImageView source, double scale);

}  // namespace vistaloom
