// SPDX-License-Identifier: GPL-2.0-or-later
#include "song_layout.h"

#include <algorithm>
#include <exception>

#include <vistaloom/engine_error.h>
#include "analysed_music.h"
#include "music_chosen.h"

namespace vistaloom {

bool several_songs(const MusicSettings& music) { return music.songs.size() > 1; }

SongLayout lay_out_songs(const MusicSettings& music, double first_from, double limit_sec, bool with_beats,
                         const ProgressReport& report, const std::atomic<bool>* cancel) {
    SongLayout layout;
    for (const std::string& path : music.songs) {
        // The earliest this song can begin: a whole crossfade before the last ends.
        const double earliest =
            layout.songs.empty() ? 0 : std::max(0.0, layout.songs.back().end() - SONG_CROSSFADE_SECONDS);
        if (!layout.songs.empty() && (layout.longer || earliest >= limit_sec)) break;
        LaidSong song;
        song.path = path;
        song.from = layout.songs.empty() ? first_from : 0;
        try {
            if (!music_chosen(path))
                throw EngineError(ErrorKind::music_unusable, path, "the song does not exist");
            song.stamp = file_stamp(path);
            song.rhythm = analysed_music(path, limit_sec - earliest, with_beats, song.from, cancel);
        } catch (const RenderCancelled&) {
            throw;
        } catch (const std::exception&) {
            // One song alone that cannot be read is the music that cannot be.
            if (several_songs(music)) report.file_notice(ProgressNotice::song_unreadable, path);
            continue;
        }
        if (!layout.songs.empty()) {
            LaidSong& before = layout.songs.back();
            const double crossfade =
                std::min({SONG_CROSSFADE_SECONDS, before.seconds / 2, song.rhythm.seconds / 2});
            before.crossfade_out = crossfade;
            song.crossfade_in = crossfade;
            song.start = before.end() - crossfade;
        }
        // Decoded up to the limit at most (a crossfade more for a later song).
        song.seconds = song.rhythm.seconds;
        layout.longer = song.rhythm.longer || song.end() > limit_sec;
        layout.songs.push_back(std::move(song));
    }
    if (!layout.songs.empty()) layout.seconds = layout.songs.back().end();
    return layout;
}

SongLayout cut_to_video(SongLayout layout, double video_sec) {
    std::erase_if(layout.songs, [&](const LaidSong& song) { return song.start >= video_sec; });
    // The one playing last; one that goes on into a crossfade past the end
    // keeps it, as the video's end cuts both.
    if (!layout.songs.empty() && layout.songs.back().end() > video_sec) {
        layout.songs.back().seconds = video_sec - layout.songs.back().start;
        layout.songs.back().crossfade_out = 0;
    }
    layout.seconds = layout.songs.empty() ? 0 : std::min(layout.songs.back().end(), video_sec);
    return layout;
}

}  // namespace vistaloom
