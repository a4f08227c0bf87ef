// SPDX-License-Identifier: GPL-2.0-or-later
#include "music_chosen.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vistaloom {

// Checks song paths against the file system; a list counts once one path exists.
bool music_chosen(const std::string& audio_path) {
    if (audio_path.empty()) return false;
    // char8_t makes the path read as UTF-8 on every platform.
    const std::u8string text(audio_path.begin(), audio_path.end());
    std::error_code error;
    // With an error code, a failed lookup gives false instead of throwing.
    return std::filesystem::exists(std::filesystem::path(text), error);
}

bool music_chosen(const MusicSettings& music) {
    return std::any_of(music.songs.begin(), music.songs.end(), [](const std::string& song) { return music_chosen(song); });
}

}  // namespace vistaloom
