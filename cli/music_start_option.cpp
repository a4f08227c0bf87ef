// SPDX-License-Identifier: GPL-2.0-or-later
#include "music_start_option.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

#include "arguments.h"
#include <vistaloom/music_length.h>

namespace vistaloom::cli {

MusicStart music_start_of(const std::string& text, const std::string& music_path) {
    if (text == "auto") return {true, 0};
    double seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) || seconds < 0) {
        throw UsageError("--music-start must be auto or a number of seconds from 0, not \"" + text + "\"");
    }
    if (seconds == 0) return {};
    if (const std::optional<double> length = music_length(music_path); length && seconds >= *length) {
        std::ostringstream message;
        message << "--music-start " << text << " is past the end of the music (" << *length << " s)";
        throw UsageError(message.str());
    }
    return {false, seconds};
}

}  // namespace vistaloom::cli
