// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "music_rhythm.h"

namespace vistaloom {

// Where the song's best part for a video of `video_seconds` begins, in
// seconds of the whole song (`song`, analysed with its beats to its end):
// the start of its most repeated loud section (a chorus) that still leaves
// the video its music to the end, on the first beat of a bar (or a beat)
// near it. Blocks whose harmony comes back later or earlier in the song
// are repeated; among the sections as loud and as repeated as the best,
// the earliest. 0 when no section is both, or none leaves enough music.
double best_part_start(const MusicRhythm& song, double video_seconds);

}  // namespace vistaloom
