// SPDX-License-Identifier: GPL-2.0-or-later
#include "music_timing.h"

#include <exception>
#include <optional>
#include <string>

#include <vistaloom/engine_error.h>
#include "analysed_music.h"
#include "music_chosen.h"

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
            analysed_music(music.path, longest_video, music.beat_sync, music.start.seconds, cancel);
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
