// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include <vistaloom/frame.h>
#include <vistaloom/modes.h>

namespace vistaloom {

// Loads one image file and fits it to a width × height canvas: fill enlarges
// it to cover the canvas and crops the overhang equally on both sides; fit
// shows it whole over a stretched, blurred copy of itself. Throws
// EngineError naming the file and the reason.
FramePtr fit_image(const std::string& image_path, ResizeMode mode, int width, int height);

}  // namespace vistaloom
