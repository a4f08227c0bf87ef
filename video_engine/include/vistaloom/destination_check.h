// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "destination.h"
#include "engine_error.h"
#include "engine_layer.h"
#include "slideshow.h"
#include "slideshow_plan.h"

namespace vistaloom {

// A video longer than its destination takes (ErrorKind::
// too_long_for_destination). what() names the place, its limit and the
// length: "instagram takes videos of at most 180 s; this one is 200 s".
class TooLongForDestination : public EngineError {
public:
    TooLongForDestination(Destination destination, double seconds,
                          SourceLocation where = SourceLocation::current());
    Destination destination() const noexcept { return destination_; }
    // The video's length.
    double seconds() const noexcept { return seconds_; }

private:
    Destination destination_;
    double seconds_;
};

// Refuses a slideshow too long for its destination before any work, where
// its description alone fixes its length (described_seconds): throws
// TooLongForDestination. One whose clips or music timing leave its length
// to plan() passes here, to be checked with its plan.
void check_destination(const Slideshow& slideshow);
// Refuses a plan whose video is too long for its destination likewise.
void check_destination(const SlideshowPlan& plan);

}  // namespace vistaloom
