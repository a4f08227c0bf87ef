// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include <vistaloom/slideshow.h>

namespace vistaloom::cli {

// Refuses a start past the end of the music at `music_path` as a UsageError
// "{given} is past the end of the music ({length} s)", `given` saying where
// the start was given ("--music-start 500", or a project's
// "trip.vistaloom:3: music-start 500"). The song's start and its best part
// always pass; music whose length cannot be read is left to the music
// step, which goes on without it.
void check_music_start(const MusicStart& start, const std::string& music_path, const std::string& given);

// What --music-start says: auto (the song's best part), or a number of
// seconds from 0 to before the end of the music at `music_path`
// (check_music_start). Throws UsageError for anything else.
MusicStart music_start_of(const std::string& text, const std::string& music_path);

}  // namespace vistaloom::cli
