// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>
#include <vector>

#include <vistaloom/slideshow_plan.h>
#include "planned_video.h"
#include "muxed_stream.h"
#include "progress_report.h"
#include "sound_mix.h"
#include "sound_source.h"

namespace vistaloom {

// How far the music is lowered under a clip's own sound.
inline constexpr double MUSIC_UNDER_CLIPS = 0.3;

// Each clip with sound of the plan, placed under its picture: from the start
// of its run for the run's length, faded in and out over the half of a
// transition that its run shares with one, or over an instant at a cut.
std::vector<PlacedSound> clip_sounds(const SlideshowPlan& plan);

// The video's sound, `total_sec` long: the music alone (open_music) when
// the plan has no clip with sound, or when it has music and clip_sound is
// off; else one mix of the clips' sound and the music (lowered under
// them), if any. nullptr for a video without sound.
std::unique_ptr<SoundSource> video_sound(const SlideshowPlan& plan, double total_sec,
                                         const ProgressReport& report);

// video_sound as the stream the writer muxes: the music alone exactly as
// attach_music makes it, else the mix in the same AAC stream.
std::unique_ptr<MuxedStream> attach_sound(const SlideshowPlan& plan, double total_sec,
                                          const ProgressReport& report);

}  // namespace vistaloom
