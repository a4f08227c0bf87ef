// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <optional>
#include <vector>

#include <vistaloom/slideshow.h>
#include "picture_timing.h"
#include "progress_report.h"
#include "song_layout.h"

namespace vistaloom {

struct MusicTimed {
    PictureTiming timing;
    std::vector<double> beats;  // every beat found, in seconds
    std::vector<double> downbeats;  // the first beats of the bars, when told
    // The songs as laid out for the timing, up to the longest video the
    // pictures can make; none when the music could not be read.
    std::optional<SongLayout> layout;
};

// The pictures' timing from the music, when the settings ask for it (beat
// sync or fit to music) and the music step will run (music_chosen).
// `request` brings the pictures and the settings; the music fills in the
// rest. Otherwise nothing: the fixed timing stands.
//
// Reports the analysis (beats, or only the music's length) before it, then
// a notice for each way the timing could not be what was asked. The music
// is decoded up to the longest video the pictures can make; music that
// cannot be read gives the fixed timing, as it gives a video without sound.
std::optional<MusicTimed> time_to_music(const MusicSettings& music, TimingRequest request,
                                        const ProgressReport& report,
                                        const std::atomic<bool>* cancel);

}  // namespace vistaloom
