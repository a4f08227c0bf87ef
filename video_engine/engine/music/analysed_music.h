// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <string>

#include "music_rhythm.h"

namespace vistaloom {

// analyse_music, kept for the next plan of the slideshow (the player's, as
// a caption is typed; the video's, written after it): the last analyses
// (the first song's whole, for its best part, and each song under the
// video) are taken as they are while the file is unchanged and asked for
// alike, so the music is decoded and its beats tracked once.
MusicRhythm analysed_music(const std::string& path, double limit_sec, bool with_beats, double start_sec,
                           const std::atomic<bool>* cancel);

}  // namespace vistaloom
