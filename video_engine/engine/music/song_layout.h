// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include <vistaloom/slideshow.h>
#include "file_stamp.h"
#include "music_rhythm.h"
#include "progress_report.h"

namespace vistaloom {

// One song as it plays under the video: from `from` seconds into its file,
// beginning `start` seconds into the video, for `seconds`, crossfaded over
// `crossfade_in` seconds from the song before (0 for the first) and over
// `crossfade_out` into the next (0 for the last). Its rhythm is analysed
// from `from` on.
struct LaidSong {
    std::string path;
    std::optional<FileStamp> stamp;
    double from = 0;
    double start = 0;
    double seconds = 0;
    double crossfade_in = 0;
    double crossfade_out = 0;
    MusicRhythm rhythm;
    double end() const { return start + seconds; }
};

struct SongLayout {
    std::vector<LaidSong> songs;
    double seconds = 0;   // where the last ends, at most the limit
    bool longer = false;  // the music goes on past the limit
};

// The songs of `music` one after another under a video of at most
// `limit_sec`: the first from `first_from` seconds into it, every other
// from its start, each beginning SONG_CROSSFADE_SECONDS before the one
// before it ends (at most half of either song, so that a crossfade never
// meets the next). A song that cannot be read is left out, reported by
// name (song_unreadable), and the others close up; songs that would begin
// past the limit are not read at all. With `with_beats` each song's beats
// are tracked over what of it plays. Setting `cancel` stops the analyses
// with RenderCancelled.
SongLayout lay_out_songs(const MusicSettings& music, double first_from, double limit_sec, bool with_beats,
                         const ProgressReport& report, const std::atomic<bool>* cancel);

// The same layout ending where a video of `video_sec` ends: songs that
// would begin after it left out, the last cut there (a song before it that
// the end cuts within its crossfade keeps it).
SongLayout cut_to_video(SongLayout layout, double video_sec);

// Whether the music is several songs (then laid out, and crossfaded).
bool several_songs(const MusicSettings& music);

}  // namespace vistaloom
