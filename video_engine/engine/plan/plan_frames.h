// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "frame_stream.h"
#include "planned_video.h"

namespace vistaloom {

// The maker of the video's frames at the plan's canvas: the fitted
// pictures zoomed about their zoom centres (or moving along their view
// paths) under their text, clips' and moving photos' videos under theirs,
// and the transitions between them.
RecipeMaker frame_maker(const PlannedVideo& video);

}  // namespace vistaloom
