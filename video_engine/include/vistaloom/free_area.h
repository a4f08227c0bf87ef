// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "box.h"
#include "canvas.h"
#include "destination.h"

namespace vistaloom {

// Where a video's words may stand on its canvas: what the destination's
// app leaves uncovered of a tall video shown full screen (every app's
// margins together for the standard file), the captions, date stamps and
// cards all inside it; on a canvas of another shape, 5 % in from the sides
// and the top and 10 % from the bottom. In pixels of the canvas.
Box free_area(CanvasSize canvas, Destination destination);

}  // namespace vistaloom
