// SPDX-License-Identifier: GPL-2.0-or-later
#include "zoom.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <vistaloom/engine_error.h>
#include "pixel_copy.h"

namespace vistaloom {
namespace {

// Largest scaled side accepted; far beyond any zoom the engine asks for
// (at most 20 × 1920), and small enough for every offset to stay an int.
constexpr double max_scaled_side = 1 << 30;

int truncated_side(int side, double scale) {
    const double scaled = side * scale;
    if (!(scaled >= 1.0) || scaled > max_scaled_side) {
        throw EngineError(ErrorKind::internal, "cannot zoom a " + std::to_string(side) +
                                                   "-pixel side by " + std::to_string(scale));
    }
    return static_cast<int>(scaled);
}

// Floor division by 2; the offsets go negative for scales below 1.
int half_floor(int value) { return value >= 0 ? value / 2 : -((1 - value) / 2); }

}  // namespace

int run_frame_count(double duration_sec, int fps) {
    const double frames = duration_sec * fps;
    if (!(frames >= 1.0)) return 0;
    if (frames > max_scaled_side) {
        throw EngineError(ErrorKind::internal, "a display time of " +
                                                   std::to_string(duration_sec) +
                                                   " seconds is too long");
    }
    return static_cast<int>(frames);
}

double run_frame_scale(ZoomType zoom, int index, int count) {
    const double t = static_cast<double>(index) / std::max(count - 1, 1);
    switch (zoom) {
        case ZoomType::in: return 1.0 + 0.1 * t;
        case ZoomType::out: return 1.1 - 0.1 * t;
        case ZoomType::none: break;
    }
    return 1.0;
}

bool zoom_is_identity(double scale) { return std::abs(scale - 1.0) < 0.001; }

ScaledSize zoom_scaled_size(int width, int height, double scale) {
    return {truncated_side(width, scale), truncated_side(height, scale)};
}

BilinearWindow zoom_window(ImageView source, double scale) {
    const ScaledSize scaled = zoom_scaled_size(source.width, source.height, scale);
    const int left = half_floor(scaled.width - source.width);
    const int top = half_floor(scaled.height - source.height);
    return BilinearWindow(source, scaled.width, scaled.height, left, top, source.width,
                          source.height);
}

BilinearWindow zoom_window(ImageView source, double scale, ZoomCentre centre) {
    // The same checks of the scale as a whole-pixel zoom.
    zoom_scaled_size(source.width, source.height, scale);
    // Scaling about a point of the frame keeps every shown point inside it.
    const double x = std::clamp(centre.x, 0.0, static_cast<double>(source.width));
    const double y = std::clamp(centre.y, 0.0, static_cast<double>(source.height));
    // The enlargement's point (x × scale, y × scale) lands on (x, y).
    return BilinearWindow(source, scale, x * scale - x, y * scale - y, source.width,
                          source.height);
}

RgbImage zoom_image(ImageView source, double scale) { return zoom_window(source, scale).render(); }

FramePtr zoom_frame(const FramePtr& frame, double scale, const std::optional<ZoomCentre>& centre) {
    if (zoom_is_identity(scale)) return frame;
    return make_frame(zoom_pixels(frame, scale, centre));
}

RgbImage zoom_pixels(const FramePtr& frame, double scale, const std::optional<ZoomCentre>& centre) {
    if (zoom_is_identity(scale)) return copy_pixels(frame->view());
    if (centre) return zoom_window(frame->view(), scale, *centre).render();
    return zoom_image(frame->view(), scale);
}

RunPictures run_pictures(int width, int height, ZoomType zoom, int count, bool whole_pixels) {
    RunPictures run;
    run.picture_of.reserve(static_cast<std::size_t>(std::max(count, 0)));
    std::optional<int> unzoomed;
    std::map<std::pair<int, int>, int> by_scaled_size;
    for (int k = 0; k < count; ++k) {
        const double scale = run_frame_scale(zoom, k, count);
        const int next = static_cast<int>(run.scales.size());
        int picture = next;
        if (zoom_is_identity(scale)) {
            if (!unzoomed) unzoomed = next;
            picture = *unzoomed;
        } else if (!whole_pixels) {
            zoom_scaled_size(width, height, scale);  // refuses what a whole-pixel zoom refuses
        } else {
            const ScaledSize size = zoom_scaled_size(width, height, scale);
            picture = by_scaled_size.try_emplace({size.width, size.height}, next).first->second;
        }
        if (picture == next) run.scales.push_back(zoom_is_identity(scale) ? 1.0 : scale);
        run.picture_of.push_back(picture);
    }
    return run;
}

FrameSequence zoom_run(const FramePtr& image, ZoomType zoom, int count,
                       const std::optional<ZoomCentre>& centre) {
    const RunPictures run =
        run_pictures(image->width(), image->height(), zoom, count, !centre.has_value());
    FrameSequence pictures;
    pictures.reserve(run.scales.size());
    for (const double scale : run.scales) pictures.push_back(zoom_frame(image, scale, centre));
    FrameSequence frames;
    frames.reserve(run.picture_of.size());
    for (const int picture : run.picture_of) {
        frames.push_back(pictures[static_cast<std::size_t>(picture)]);
    }
    return frames;
}

}  // namespace vistaloom
