// SPDX-License-Identifier: GPL-2.0-or-later
#include "music_timing.h"

#include <exception>
#include <optional>
#include <string>

#include <vistaloom/engine_error.h>
#include "analysed_music.h"
#include "music_chosen.h"
#include "song_layout.h"

namespace vistaloom {
namespace {

// Fits the pictures' timing to the music. time_to_music() has the songs laid out, add_song_beats()
// moves each song's beats onto the video's time line, and time_pictures() works from the request
// filled in that way. If the music fails, the fixed timing takes its place, while a cancel is
// thrown on to the caller. Notices from either timing are translated by notice_of() and reported
// last.
ProgressNotice notice_of(TimingNotice notice) {
    switch (notice) {
        case TimingNotice::no_pulse: return ProgressNotice::no_pulse;
        case TimingNotice::music_too_short: return ProgressNotice::music_too_short;
        case TimingNotice::music_too_long: break;
    }
    return ProgressNotice::music_too_long;
}

// The beats of one song on the video's time line, those of its crossfades
// left out: there two songs play at once, and no join belongs there.
void add_song_beats(const LaidSong& song, TimingRequest& request, MusicTimed& timed, int& bar_beats) {
    // Beat times count from where the song begins to play. A song starting at 50 for 60 seconds,
    // with crossfades of 4, keeps its beats from 4 to 56, which land at 54 to 106.
    for (const TrackedBeat& beat : song.rhythm.beats.beats) {
        if (song.crossfade_in > 0 && beat.seconds < song.crossfade_in) continue;
        if (song.crossfade_out > 0 && beat.seconds > song.seconds - song.crossfade_out) continue;
        const double at = song.start + beat.seconds;
        timed.beats.push_back(at);
        // Without a pulse the beats are still listed in the result, but the timing request gets
        // none of them.
        if (!song.rhythm.beats.pulse) continue;
        request.beats.push_back({at, beat.on_onset, beat.downbeat});
        if (beat.downbeat) timed.downbeats.push_back(at);
    }
    // The first song with a pulse sets the bar length for the whole video, 0 meaning not set yet.
    if (song.rhythm.beats.pulse && bar_beats == 0) bar_beats = song.rhythm.beats.beats_per_bar;
}

}  // namespace

std::optional<MusicTimed> time_to_music(const MusicSettings& music, TimingRequest request,
                                        const ProgressReport& report,
                                        const std::atomic<bool>* cancel) {
    if (!(music.beat_sync || music.fit_music) || !music_chosen(music)) return std::nullopt;
    report.analysing_music(music.beat_sync);
    request.beat_sync = music.beat_sync;
    request.fit_music = music.fit_music;
    MusicTimed timed;
    try {
        // Past this no picture can show, whatever the timing.
        double longest_video = 0;
        for (std::size_t i = 0; i < request.pictures; ++i) {
            // clip_seconds may be shorter than the picture count or hold empty entries; those
            // pictures count as photos.
            const bool clip = i < request.clip_seconds.size() && request.clip_seconds[i];
            longest_video += clip ? *request.clip_seconds[i] : MAX_SECONDS_PER_IMAGE;
        }
        SongLayout layout =
            lay_out_songs(music, music.start.seconds, longest_video, music.beat_sync, report, cancel);
        // Thrown to reach the handler below, which gives the fixed timing; front() exists because
        // music_chosen() found a song.
        if (layout.songs.empty())
            throw EngineError(ErrorKind::music_unusable, music.songs.front(), "no song could be read");
        request.music_seconds = layout.seconds;
        request.music_longer = layout.longer;
        int bar_beats = 0;
        for (const LaidSong& song : layout.songs) add_song_beats(song, request, timed, bar_beats);
        request.bar_beats = bar_beats;
        timed.timing = time_pictures(request);
        // Moved only once the timing is made, so a failure before this leaves the layout empty.
        timed.layout = std::move(layout);
    } catch (const RenderCancelled&) {
        throw;
    } catch (const std::exception&) {
        timed.timing = fixed_timing(request.pictures, request.seconds_per_image, request.fps,
                                    request.own_seconds, request.clip_seconds);
        report.notice(ProgressNotice::music_unreadable);
    }
    for (const TimingNotice notice : timed.timing.notices) report.notice(notice_of(notice));
    // Beats the pictures do not follow are dropped, so any beats in the result go with a timing
    // made on them.
    if (!timed.timing.on_beats) {
        timed.beats.clear();
        timed.downbeats.clear();
    }
    return timed;
}

}  // namespace vistaloom
