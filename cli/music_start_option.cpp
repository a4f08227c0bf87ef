// SPDX-License-Identifier: GPL-2.0-or-later
#include "music_start_option.h"

#include <optional>
#include <sstream>

#include "arguments.h"
#include <vistaloom/music_length.h>
#include <vistaloom/project_file.h>

namespace vistaloom::cli {

void check_music_start(const MusicStart& start, const std::string& music_path, const std::string& given) {
    if (start.best_part || start.seconds == 0) return;
    if (const std::optional<double> length = music_length(music_path); length && start.seconds >= *length) {
        std::ostringstream message;
        message << given << " is past the end of the music (" << *length << " s)";
        throw UsageError(message.str());
    }
}

MusicStart music_start_of(const std::string& text, const std::string& music_path) {
    const std::optional<MusicStart> start = parse_music_start(text);
    if (!start) {
        throw UsageError("--music-start must be auto or a number of seconds from 0, not \"" + text + "\"");
    }
    check_music_start(*start, music_path, "--music-start " + text);
    return *start;
}

}  // namespace vistaloom::cli
