// SPDX-License-Identifier: GPL-2.0-or-later
#include "plan_sound.h"

#include <algorithm>
#include <cmath>

#include <vistaloom/destination.h>
#include <vistaloom/engine_error.h>
#include <vistaloom/frame_rate.h>
#include "audio_format.h"
#include "music_chosen.h"
#include "music_samples.h"
#include "music_step.h"
#include "encoded_peak.h"
#include "normalised_sound.h"
#include "song_layout.h"

namespace vistaloom {
namespace {

// The fade at a straight cut: long enough that the sound starts and stops
// without a click.
constexpr double CUT_FADE_SECONDS = 0.02;

// The transition at `boundary`; none for a cut.
const RenderPlan::Transition* transition_at(const RenderPlan& choices, std::size_t boundary) {
    const auto found = std::find_if(choices.transitions.begin(), choices.transitions.end(),
                                    [&](const RenderPlan::Transition& t) { return t.boundary == static_cast<int>(boundary); });
    return found == choices.transitions.end() ? nullptr : &*found;
}

double seconds_of(int frames) { return static_cast<double>(frames) / VIDEO_FPS; }

}  // namespace

PlanSound plan_sound(const PlannedVideo& video) {
    const RenderPlan& choices = video.choices;
    PlanSound sound;
    sound.music = video.slideshow.music;
    sound.music_stamp = video.music_stamp;
    sound.music_start = choices.music_start;
    sound.seconds = video.seconds();
    for (const LaidSong& song : video.songs) {
        const std::int64_t at = sample_at(song.start);
        sound.songs.push_back({song.path, song.from, at, sample_at(song.end()) - at, sample_at(song.crossfade_in),
                               sample_at(song.crossfade_out)});
        sound.song_stamps.push_back(song.stamp);
    }
    sound.loudness_lufs = loudness_target(video.slideshow);
    sound.true_peak_dbtp = limits_of(video.slideshow.destination).true_peak_dbtp;
    for (std::size_t i = 0; i < video.slides.size(); ++i) {
        const PlannedSlide& slide = video.slides[i];
        // A clip whose own sound is switched off is silent as one without any.
        if (!slide.clip || !slide.clip->has_sound || !slide.slide.clip_sound) continue;
        const RenderPlan::Transition* in = i > 0 ? transition_at(choices, i) : nullptr;
        const RenderPlan::Transition* out = transition_at(choices, i + 1);
        PlacedSound placed;
        placed.path = slide.slide.path;
        // Its run starts at the cut its transition in is centred on, and
        // shares the rest of that transition and the first part of the one out.
        const int in_before = in ? frames_before_cut(in->frames) : 0;
        placed.start = choices.images[i].start + seconds_of(in_before);
        // The run is the clip's length in whole frames, as the timing made it.
        placed.seconds = static_cast<double>(std::lround(slide.clip->seconds * VIDEO_FPS)) / VIDEO_FPS;
        placed.fade_in = in ? seconds_of(in->frames - in_before) : CUT_FADE_SECONDS;
        placed.fade_out = out ? seconds_of(frames_before_cut(out->frames)) : CUT_FADE_SECONDS;
        // A trimmed clip's sound from its in point, on the clock its pictures
        // keep: the first shown frame's.
        if (slide.slide.trimmed()) placed.from = slide.clip->first_frame_seconds + slide.clip->in;
        sound.clips.push_back({std::move(placed), slide.stamp});
    }
    return sound;
}

namespace {

// The music under the video: one song as it always was, or several
// crossfaded; none when none can be heard.
std::unique_ptr<SoundSource> music_under(const PlanSound& sound, const ProgressReport& report) {
    const MusicSettings& music = sound.music;
    if (!several_songs(music)) {
        const std::string path = music.songs.empty() ? std::string() : music.songs.front();
        std::optional<MusicTrack> track = open_music(path, music.fade, sound.seconds, report, sound.music_start);
        if (!track) return nullptr;
        return std::make_unique<MusicTrack>(std::move(*track));
    }
    if (sound.songs.empty()) return nullptr;
    report.attaching_music();
    return std::make_unique<SongChain>(sound.songs, fades_for(music.fade, fade_duration(sound.seconds)),
                                       samples_before(sound.seconds));
}

// The sound as its files and the plan make it, before any loudness.
std::unique_ptr<SoundSource> plain_sound(const PlanSound& sound, const ProgressReport& report) {
    const MusicSettings& music = sound.music;
    std::unique_ptr<SoundSource> track = music_under(sound, report);
    // The music alone, or nothing: no clip with sound, or music that leaves
    // the clips silent.
    if (sound.clips.empty() || (music_chosen(music) && !music.clip_sound)) return track;
    std::vector<PlacedSound> placed;
    for (const PlanSound::Clip& clip : sound.clips) placed.push_back(clip.placed);
    const std::string name = track ? track->name() : placed.front().path;
    return std::make_unique<SoundMix>(name, std::move(track), std::move(placed), MUSIC_UNDER_CLIPS, sound.seconds);
}

}  // namespace

std::unique_ptr<SoundSource> make_sound(const PlanSound& sound, const ProgressReport& report) {
    std::unique_ptr<SoundSource> plain = plain_sound(sound, report);
    if (!plain || !sound.loudness_lufs) return plain;
    const std::int64_t samples = samples_before(sound.seconds);
    try {
        report.measuring_loudness();
        const MeasuredLoudness measured = measure_sound(*plain, samples);
        const double ceiling = sound.true_peak_dbtp;
        LoudnessGain gain = loudness_gain(measured, *sound.loudness_lufs, ceiling);
        if (gain.too_quiet) report.notice(ProgressNotice::sound_too_quiet);
        // Peaks near the ceiling go through the encoder, and where it pushes
        // them over, the limiter keeps that much further under: a few
        // rounds, as a harder limiter can make the encoder overshoot more.
        double margin = CODEC_PEAK_MARGIN_DB;
        for (int round = 0; round < 3 && decibels_of(measured.true_peak) + gain.gain_db > ceiling - NEAR_CEILING_DB;
             ++round) {
            const double encoded = encoded_true_peak(
                [&] {
                    return std::make_unique<NormalisedSound>(plain_sound(sound, ProgressReport(nullptr)), gain,
                                                             samples, nullptr);
                },
                samples);
            const double over_db = decibels_of(encoded) - ceiling;
            if (over_db <= 0) break;
            margin += over_db + CODEC_PEAK_MARGIN_DB;
            gain = loudness_gain(measured, *sound.loudness_lufs, ceiling, margin);
        }
        // The second pass reads the files again from their start; it says nothing more.
        return std::make_unique<NormalisedSound>(
            plain_sound(sound, ProgressReport(nullptr)), gain, samples,
            [report, gain](const MeasuredLoudness& written) {
                report.loudness({written.integrated_lufs, gain.gain_db, gain.limit});
            });
    } catch (const RenderCancelled&) {
        throw;
    } catch (const std::exception&) {
        // Sound never fails the video: what cannot be measured goes as it is.
        return plain_sound(sound, ProgressReport(nullptr));
    }
}

}  // namespace vistaloom
