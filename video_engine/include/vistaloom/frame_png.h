// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>

#include "frame.h"

namespace vistaloom {

// Writes `frame` as a lossless 8-bit RGB PNG. Throws EngineError naming the
// file when it cannot be written.
void write_frame_png(const Frame& frame, const std::filesystem::path& file);

}  // namespace vistaloom
