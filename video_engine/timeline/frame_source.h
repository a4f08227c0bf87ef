// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>

namespace vistaloom {

// The timeline entry shown at `t` seconds of a video of `total_frames`
// frames at `fps`: min(trunc(t × fps), total_frames − 1). For t = k / fps
// this is frame k; times at or past the end give the last frame. Throws
// EngineError for an empty video (there is no frame to give) and for a
// time before the start.
std::size_t frame_source_entry(double t, int fps, std::size_t total_frames);

}  // namespace vistaloom
