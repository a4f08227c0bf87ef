// SPDX-License-Identifier: GPL-2.0-or-later
#include "frame_source.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <vistaloom/engine_error.h>

namespace vistaloom {

std::size_t frame_source_entry(double t, int fps, std::size_t total_frames) {
    if (total_frames == 0) throw EngineError(ErrorKind::internal, "the video has no frames to show");
    const double frame = std::trunc(t * fps);
    if (!(frame >= 0))
        throw EngineError(ErrorKind::internal, "no frame at " + std::to_string(t) + " seconds");
    if (frame >= static_cast<double>(total_frames - 1)) return total_frames - 1;
    return static_cast<std::size_t>(frame);
}

}  // namespace vistaloom
