// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <string>

#include <vector>

#include "beat_tracker.h"
#include "song_blocks.h"

namespace vistaloom {

// What the timing of the pictures needs to know of the music.
struct MusicRhythm {
    double seconds = 0;  // how long the sound lasts, at most the limit asked for
    bool longer = false;  // whether it goes on past that limit
    TrackedBeats beats;   // empty unless asked for
    std::vector<SongBlock> blocks;  // with the beats: the song's sections, in blocks
};

// Decodes the first `limit_sec` seconds of the music file with the engine's
// own music decoder (so the same files are taken, and the same refused) and,
// when `with_beats`, tracks its beats over them. The decoded length is the
// true one, not what the file announces. A file that cannot be opened or
// gives no sound throws EngineError naming it; a decoding failure later on
// ends the sound there, as it does under the video. Setting `cancel` stops
// the decoding with RenderCancelled.
//
// With `start_sec` the sound before it is decoded and dropped: the seconds,
// the limit and the beats then count from there, as the music under a
// video that starts the song there.
MusicRhythm analyse_music(const std::string& path, double limit_sec, bool with_beats,
                          const std::atomic<bool>* cancel = nullptr, double start_sec = 0);

}  // namespace vistaloom
