// SPDX-License-Identifier: GPL-2.0-or-later
#include "music_timing.h"

#include <exception>
#include <mutex>
#include <optional>
#include <string>

#include <vistaloom/engine_error.h>
#include "file_stamp.h"
#include "music_rhythm.h"
#include "music_step.h"

namespace vistaloom {
namespace {

ProgressNotice notice_of(TimingNotice notice) {
    switch (notice) {
        case TimingNotice::no_pulse: return ProgressNotice::no_pulse;
        case TimingNotice::music_too_short: return ProgressNotice::music_too_short;
        case TimingNotice::music_too_long: break;
    }
    return ProgressNotice::music_too_long;
}

// The music last analysed, asked again by the next plan of the slideshow
// (the player's, as a caption is typed; the video's, written after it):
// taken as it is while the file is unchanged and asked for alike, so the
// music is decoded and its beats tracked once.
struct LastAnalysis {
    std::string path;
    FileStamp stamp;
    double limit_sec = 0;
    bool with_beats = false;
    double start_sec = 0;
    MusicRhythm rhythm;
};

MusicRhythm analysed_music(const std::string& path, double limit_sec, bool with_beats,
                           double start_sec, const std::atomic<bool>* cancel) {
    static std::mutex mutex;
    static std::optional<LastAnalysis> last;
    const std::optional<FileStamp> stamp = file_stamp(path);
    if (stamp) {
        const std::lock_guard lock(mutex);
        if (last && last->path == path && last->stamp == *stamp && last->limit_sec == limit_sec &&
            last->with_beats == with_beats && last->start_sec == start_sec)
            return last->rhythm;
    }
    MusicRhythm rhythm = analyse_music(path, limit_sec, with_beats, cancel, start_sec);
    if (stamp) {
        const std::lock_guard lock(mutex);
        last = LastAnalysis{path, *stamp, limit_sec, with_beats, start_sec, rhythm};
    }
    return rhythm;
}

}  // namespace

std::optional<MusicTimed> time_to_music(const MusicSettings& music, TimingRequest request,
                                        const ProgressReport& report,
                                        const std::atomic<bool>* cancel) {
    if (!(music.beat_sync || music.fit_music) || !music_chosen(music.path)) return std::nullopt;
    report.analysing_music(music.beat_sync);
    request.beat_sync = music.beat_sync;
    request.fit_music = music.fit_music;
    MusicTimed timed;
    try {
        // Past this no picture can show, whatever the timing.
        double longest_video = 0;
        for (std::size_t i = 0; i < request.pictures; ++i) {
            const bool clip = i < request.clip_seconds.size() && request.clip_seconds[i];
            longest_video += clip ? *request.clip_seconds[i] : MAX_SECONDS_PER_IMAGE;
        }
        const MusicRhythm rhythm =
            analysed_music(music.path, longest_video, music.beat_sync, music.start_sec, cancel);
        request.music_seconds = rhythm.seconds;
        request.music_longer = rhythm.longer;
        for (const TrackedBeat& beat : rhythm.beats.beats) timed.beats.push_back(beat.seconds);
        if (rhythm.beats.pulse) {
            for (const TrackedBeat& beat : rhythm.beats.beats) {
                request.beats.push_back({beat.seconds, beat.on_onset, beat.downbeat});
                if (beat.downbeat) timed.downbeats.push_back(beat.seconds);
            }
            request.bar_beats = rhythm.beats.beats_per_bar;
        }
        timed.timing = time_pictures(request);
    } catch (const RenderCancelled&) {
        throw;
    } catch (const std::exception&) {
        timed.timing = fixed_timing(request.pictures, request.seconds_per_image, request.fps,
                                    request.own_seconds, request.clip_seconds);
        report.notice(ProgressNotice::music_unreadable);
    }
    for (const TimingNotice notice : timed.timing.notices) report.notice(notice_of(notice));
    if (!timed.timing.on_beats) {
        timed.beats.clear();
        timed.downbeats.clear();
    }
    return timed;
}

}  // namespace vistaloom
