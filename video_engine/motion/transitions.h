// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vistaloom/frame.h>
#include <vistaloom/modes.h>

namespace vistaloom {

// The twelve transitions, frame by frame, so that a whole transition made at
// once and the streaming timeline make the same frames.

// The time fraction of frame `index` of an `n_frames` transition:
// index / max(n_frames − 1, 1).
double transition_time(int index, int n_frames);

// Frame `index` of an `n_frames` transition of `kind` from `outgoing` to
// `incoming`. Always a new frame. Throws EngineError for frames of different
// sizes or an index outside the transition.
FramePtr transition_frame(const Frame& outgoing, const Frame& incoming, TransitionKind kind,
                          int index, int n_frames);

// All `n_frames` frames of that transition, in order.
FrameSequence transition_frames(const Frame& outgoing, const Frame& incoming, TransitionKind kind,
                                int n_frames);

// a × (1 − t) + b × t per value in double precision, clipped and truncated,
// as a new frame. Throws EngineError for frames of different sizes.
FramePtr blend_frames(const Frame& a, const Frame& b, double t);

}  // namespace vistaloom
