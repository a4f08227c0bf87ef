// SPDX-License-Identifier: GPL-2.0-or-later
#include "music_start.h"

#include <exception>

#include <vistaloom/engine_error.h>
#include "analysed_music.h"
#include "best_part.h"
#include "music_chosen.h"

namespace vistaloom {

double music_start_for(const MusicSettings& music, double video_seconds, const std::atomic<bool>* cancel) {
    // The first song's start: the songs after it play from theirs.
    if (music.songs.empty() || !music_chosen(music.songs.front())) return 0;
    if (!music.start.best_part) return music.start.seconds;
    try {
        return best_part_start(analysed_music(music.songs.front(), WHOLE_SONG_SEC, true, 0, cancel),
                               video_seconds);
    } catch (const RenderCancelled&) {
        throw;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace vistaloom
