// SPDX-License-Identifier: GPL-2.0-or-later
#include "music_start_option.h"

#include <optional>
#include <sstream>

#include "arguments.h"
#include <vistaloom/music_length.h>
#include <vistaloom/project_file.h>

namespace vistaloom::cli {

MusicStart music_start_of(const std::string& text, const std::string& music_path) {
    const std::optional<MusicStart> start = parse_music_start(text);
    if (!start) {
        throw UsageError("--music-start must be auto or a number of seconds from 0, not \"" + text + "\"");
    }
    if (start->best_part || start->seconds == 0) return *start;
    const double seconds = start->seconds;
    if (const std::optional<double> length = music_length(music_path); length && seconds >= *length) {
        std::ostringstream message;
        message << "--music-start " << text << " is past the end of the music (" << *length << " s)";
        throw UsageError(message.str());
    }
    return *start;
}

}  // namespace vistaloom::cli
