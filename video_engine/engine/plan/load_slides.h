// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <vector>

#include <vistaloom/canvas.h>
#include <vistaloom/slideshow.h>
#include "planned_slide.h"
#include "progress_report.h"
#include "random_choices.h"
#include "reduced_plan.h"

namespace vistaloom {

// Loads the slides (slides_to_plan) onto the canvas, in video order: each
// file stamped, then a photo fitted (or taken from `reduced.earlier`), a
// clip opened for its first picture and length, a moving photo's video
// found, its words set for `reduced.video` and drawn for the canvas, and a
// zoom kind drawn from `random` for each, a clip's too (so the photos after
// it keep theirs), in video order; a photo keeps the zoom it chose, and one
// with a view path is resampled for it instead of fitted (fit_view). Decoding a photo is mostly serial work,
// so slides load several at a time, as many as the memory budget holds
// decoded photos for; each is reported before its result is known, and the
// first in order that fails ends the call with its EngineError.
std::vector<PlannedSlide> load_slides(std::vector<PlannedSlide> slides, const Slideshow& show,
                                      CanvasSize canvas, const ReducedPlan& reduced, RandomChoices& random,
                                      const ProgressReport& report, const std::atomic<bool>* cancel);

}  // namespace vistaloom
