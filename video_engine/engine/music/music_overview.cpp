// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/music_overview.h>

#include <exception>

#include <vistaloom/engine_error.h>
#include "analysed_music.h"
#include "best_part.h"
#include "music_start.h"

namespace vistaloom {

// Gathers a song's length, its level block by block and the start of its best part for a video of
// the given length, all from one analysis.
std::optional<MusicOverview> music_overview(const std::string& path, double video_seconds,
                                            const std::atomic<bool>* cancel) {
    try {
        // Asks exactly as music_start_for() does, so either can reuse the other's kept analysis.
        const MusicRhythm song = analysed_music(path, WHOLE_SONG_SEC, true, 0, cancel);
        MusicOverview overview;
        overview.seconds = song.seconds;
        overview.level_seconds = block_seconds();
        for (const SongBlock& block : song.blocks) overview.levels.push_back(block.level);
        overview.best_part = best_part_start(song, video_seconds);
        return overview;
    } catch (const RenderCancelled&) {
        // Passed on so that a cancel is not mistaken for an unreadable song.
        throw;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace vistaloom
