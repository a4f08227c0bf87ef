/*
 * Turns one still picture into a run of frames by resampling it to a scaled size and cutting the
 * centre back to the original size. Duration and fps give the frame count, each index gives a
 * scale, the scale a truncated size, and the size a window that is rendered into a frame. Scales
 * within 0.001 of 1 skip the resampling and share the input frame.
 */
#include "zoom.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "engine_error.h"
#include "video_engine.h"

namespace vistaloom {
namespace {

// Largest scaled side accepted; far beyond any zoom the engine asks for
// (at most 20 × 1920), and small enough for every offset to stay an int.
constexpr double max_scaled_side = 1 << 30;

int truncated_side(int side, double scale) {
    const double scaled = side * scale;
    // The negated test also rejects NaN, which fails every comparison; the upper limit keeps the
    // cast below within int range.
    if (!(scaled >= 1.0) || scaled > max_scaled_side) {
        throw EngineError("cannot zoom a " + std::to_string(side) + "-pixel side by " +
                          std::to_string(scale));
    }
    return static_cast<int>(scaled);
}

// Floor division by 2; the offsets go negative for scales below 1.
int half_floor(int value) { return value >= 0 ? value / 2 : -((1 - value) / 2); }

}  // namespace

int run_frame_count(double duration_sec, int fps) {
    const double frames = duration_sec * fps;
    // Negative and NaN products also end here as 0. Half a second at 25 fps is 12.5, so 12 frames.
    if (!(frames >= 1.0)) return 0;
    if (frames > max_scaled_side) {
        throw EngineError("a display time of " + std::to_string(duration_sec) +
                          " seconds is too long");
    }
    return static_cast<int>(frames);
}

double run_frame_scale(std::string_view zoom_type, int index, int count) {
    // The last index reaches t = 1 exactly; a one-frame run has t = 0, so "out" then stays at 1.1.
    const double t = static_cast<double>(index) / std::max(count - 1, 1);
    if (zoom_type == "in") return 1.0 + 0.1 * t;
    if (zoom_type == "out") return 1.1 - 0.1 * t;
    return 1.0;
}

bool zoom_is_identity(double scale) { return std::abs(scale - 1.0) < 0.001; }

ScaledSize zoom_scaled_size(int width, int height, double scale) {
    return {truncated_side(width, scale), truncated_side(height, scale)};
}

BilinearWindow zoom_window(ImageView source, double scale) {
    const ScaledSize scaled = zoom_scaled_size(source.width, source.height, scale);
    // A 100-pixel width at 1.5 scales to 150 and starts at 25; 101 at 0.5 scales to 50 and starts
    // at -26.
    const int left = half_floor(scaled.width - source.width);
    const int top = half_floor(scaled.height - source.height);
    return BilinearWindow(source, scaled.width, scaled.height, left, top, source.width,
                          source.height);
}

RgbImage zoom_image(ImageView source, double scale) { return zoom_window(source, scale).render(); }

FramePtr zoom_frame(const FramePtr& frame, double scale) {
    if (zoom_is_identity(scale)) return frame;
    return make_frame(zoom_image(frame->view(), scale));
}

FramePtr VideoEngine::_apply_zoom(const FramePtr& frame, double scale) const {
    return zoom_frame(frame, scale);
}

FrameSequence VideoEngine::_make_frames(const FramePtr& img_array, double duration_sec,
                                        const std::string& zoom_type) const {
    const int count = run_frame_count(duration_sec, FPS);
    FrameSequence run;
    run.reserve(count);
    // The scale reaches the pixels only through the scaled size, so frames
    // of equal scaled size are made once and shared.
    std::map<std::pair<int, int>, FramePtr> made;
    for (int i = 0; i < count; ++i) {
        const double scale = run_frame_scale(zoom_type, i, count);
        if (zoom_is_identity(scale)) {
            run.push_back(img_array);
            continue;
        }
        const ScaledSize size = zoom_scaled_size(img_array->width(), img_array->height(), scale);
        // The first lookup of a size inserts a null pointer, and filling it through this reference
        // stores the frame for later indexes. At 100 × 100, scales 1.012 and 1.018 both truncate
        // to 101 × 101 and share one frame.
        FramePtr& frame = made[{size.width, size.height}];
        if (!frame) frame = zoom_frame(img_array, scale);
        run.push_back(frame);
    }
    return run;
}

}  // namespace vistaloom
