// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/music_length.h>

#include <exception>

#include "music_rhythm.h"

namespace vistaloom {

std::optional<double> music_length(const std::string& path) {
    // A day of sound is more than any file holds.
    constexpr double WHOLE_FILE_SEC = 24 * 3600.0;
    try {
        return analyse_music(path, WHOLE_FILE_SEC, false).seconds;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace vistaloom
