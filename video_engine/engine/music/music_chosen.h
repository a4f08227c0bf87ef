// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include <vistaloom/slideshow.h>

namespace vistaloom {

// Whether the music step runs at all: a path is given and something exists
// there (a folder too, which then fails to open). Nothing else of the music
// is looked at, timed or heard without it.
bool music_chosen(const std::string& audio_path);
// The same for the music: one of its songs is chosen.
bool music_chosen(const MusicSettings& music);

}  // namespace vistaloom
