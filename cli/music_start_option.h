// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include <vistaloom/slideshow.h>

namespace vistaloom::cli {

// What --music-start says: auto (the song's best part), or a number of
// seconds from 0 to before the end of the music at `music_path`. Throws
// UsageError for anything else; music whose length cannot be read is left
// to the music step, which goes on without it.
MusicStart music_start_of(const std::string& text, const std::string& music_path);

}  // namespace vistaloom::cli
