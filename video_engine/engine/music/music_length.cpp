// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/music_length.h>

#include <exception>

#include "music_rhythm.h"
#include "music_start.h"

namespace vistaloom {

// Measures a song by analysing it whole without beat tracking, turning a standard exception into
// an empty result.
std::optional<double> music_length(const std::string& path) {
    try {
        return analyse_music(path, WHOLE_SONG_SEC, false).seconds;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace vistaloom
