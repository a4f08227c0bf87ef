// SPDX-License-Identifier: GPL-2.0-or-later
#include "music_timing.h"

#include <exception>

#include <vistaloom/engine_error.h>
#include "music_rhythm.h"
#include "music_step.h"

namespace vistaloom {
namespace {

constexpr int MUSIC_STEP_PERCENT = 52;

const char* notice_text(TimingNotice notice) {
    switch (notice) {
        case TimingNotice::no_pulse: return "ビートを検出できないため、一定の間隔で切り替えます";
        case TimingNotice::music_too_short: return "音楽が短いため、動画は音楽より長くなります";
        case TimingNotice::music_too_long: return "音楽が長いため、音楽の途中で動画が終わります";
    }
    return "";
}

void report(ProgressSink* logger, const std::string& text) {
    if (logger) logger->update_progress(MUSIC_STEP_PERCENT, text);
}

}  // namespace

std::optional<MusicTimed> time_to_music(const std::string& audio_path,
                                        const RenderOptions& options, TimingRequest request,
                                        ProgressSink* logger) {
    if (!(options.beat_sync || options.fit_music) || !music_chosen(audio_path)) return std::nullopt;
    report(logger, options.beat_sync ? "ビートを解析中..." : "音楽の長さを測定中...");
    request.beat_sync = options.beat_sync;
    request.fit_music = options.fit_music;
    MusicTimed timed;
    try {
        // Past this no picture can show, whatever the timing.
        const double longest_video = static_cast<double>(request.pictures) * MAX_SECONDS_PER_IMAGE;
        const MusicRhythm rhythm =
            analyse_music(audio_path, longest_video, options.beat_sync, options.cancel);
        request.music_seconds = rhythm.seconds;
        request.music_longer = rhythm.longer;
        for (const TrackedBeat& beat : rhythm.beats.beats) timed.beats.push_back(beat.seconds);
        if (rhythm.beats.pulse) {
            for (const TrackedBeat& beat : rhythm.beats.beats) {
                request.beats.push_back({beat.seconds, beat.on_onset});
            }
        }
        timed.timing = time_pictures(request);
    } catch (const RenderCancelled&) {
        throw;
    } catch (const std::exception&) {
        timed.timing = fixed_timing(request.pictures, request.seconds_per_image, request.fps,
                                    request.own_seconds);
        report(logger, "音楽を読み込めないため、一定の間隔で切り替えます");
    }
    for (const TimingNotice notice : timed.timing.notices) report(logger, notice_text(notice));
    if (!timed.timing.on_beats) timed.beats.clear();
    return timed;
}

}  // namespace vistaloom
