// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>

#include <vistaloom/slideshow.h>

namespace vistaloom {

// A day of sound is more than any file holds: the whole song.
inline constexpr double WHOLE_SONG_SEC = 24 * 3600.0;

// Where in the song the music under a video of `video_seconds` begins, in
// seconds: the settings' seconds, or where the song's best part begins
// (best_part_start over the whole song). 0 without music, and where the
// song cannot be analysed: the music step then goes on as it always does.
// Setting `cancel` stops the analysis with RenderCancelled.
double music_start_for(const MusicSettings& music, double video_seconds, const std::atomic<bool>* cancel);

}  // namespace vistaloom
