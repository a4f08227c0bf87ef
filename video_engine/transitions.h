#pragma once

#include <string_view>

#include "frame.h"

namespace vistaloom {

// One transition, frame by frame: used by both the whole-transition
// operation of VideoEngine and the streaming timeline.

// The time fraction of frame `index` of an `n_frames` transition:
// index / max(n_frames − 1, 1).
double transition_time(int index, int n_frames);

// Frame `index` of an `n_frames` transition of `kind` from `outgoing` to
// `incoming` (an unknown kind is a crossfade). Always a new frame.
FramePtr transition_frame(const Frame& outgoing, const Frame& incoming, std::string_view kind,
                          int index, int n_frames);

}  // namespace vistaloom
