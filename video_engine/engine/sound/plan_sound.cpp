// SPDX-License-Identifier: GPL-2.0-or-later
#include "plan_sound.h"

#include <algorithm>
#include <cmath>

#include <vistaloom/frame_rate.h>
#include "aac_stream.h"
#include "music_chosen.h"
#include "music_step.h"

namespace vistaloom {
namespace {

// The fade at a straight cut: long enough that the sound starts and stops
// without a click.
constexpr double CUT_FADE_SECONDS = 0.02;

bool has_transition(const RenderPlan& choices, std::size_t boundary) {
    return std::any_of(choices.transitions.begin(), choices.transitions.end(),
                       [&](const RenderPlan::Transition& t) { return t.boundary == static_cast<int>(boundary); });
}

}  // namespace

std::vector<PlacedSound> clip_sounds(const SlideshowPlan& plan) {
    const PlannedVideo& video = plan.video();
    const RenderPlan& choices = plan.choices();
    const double half_transition = static_cast<double>(VIDEO_FPS / 2) / VIDEO_FPS;
    std::vector<PlacedSound> sounds;
    for (std::size_t i = 0; i < choices.images.size(); ++i) {
        const RenderPlan::Image& image = choices.images[i];
        const PlannedSlide& slide = video.slides[i];
        if (!slide.clip || !slide.clip->has_sound) continue;
        const bool in = i > 0 && has_transition(choices, i);
        const bool out = has_transition(choices, i + 1);
        PlacedSound& sound = sounds.emplace_back();
        sound.path = image.path;
        sound.start = image.start + (in ? half_transition : 0);
        // The run is the clip's length in whole frames, as the timing made it.
        sound.seconds = static_cast<double>(std::lround(slide.clip->seconds * VIDEO_FPS)) / VIDEO_FPS;
        sound.fade_in = in ? half_transition : CUT_FADE_SECONDS;
        sound.fade_out = out ? half_transition : CUT_FADE_SECONDS;
    }
    return sounds;
}

namespace {

// Whether the video's sound is the music alone (or nothing): no clip with
// sound, or music that leaves the clips silent.
bool music_alone(const SlideshowPlan& plan, const std::vector<PlacedSound>& sounds) {
    const MusicSettings& music = plan.slideshow().music;
    return sounds.empty() || (music_chosen(music.path) && !music.clip_sound);
}

// The clips' sound with the music, if any, lowered under them.
std::unique_ptr<SoundMix> mixed_sound(const SlideshowPlan& plan, std::vector<PlacedSound> sounds,
                                      double total_sec, const ProgressReport& report) {
    const MusicSettings& music = plan.slideshow().music;
    std::optional<MusicTrack> track = open_music(music.path, music.fade, total_sec, report, plan.choices().music_start);
    const std::string name = track ? track->path() : sounds.front().path;
    return std::make_unique<SoundMix>(name, std::move(track), std::move(sounds), MUSIC_UNDER_CLIPS,
                                      total_sec);
}

}  // namespace

std::unique_ptr<MuxedStream> attach_sound(const SlideshowPlan& plan, double total_sec,
                                          const ProgressReport& report) {
    std::vector<PlacedSound> sounds = clip_sounds(plan);
    if (music_alone(plan, sounds)) {
        const MusicSettings& music = plan.slideshow().music;
        return attach_music(music.path, music.fade, total_sec, report, plan.choices().music_start);
    }
    return std::make_unique<AacStream>(mixed_sound(plan, std::move(sounds), total_sec, report));
}

std::unique_ptr<SoundSource> video_sound(const SlideshowPlan& plan, double total_sec,
                                         const ProgressReport& report) {
    std::vector<PlacedSound> sounds = clip_sounds(plan);
    if (!music_alone(plan, sounds)) return mixed_sound(plan, std::move(sounds), total_sec, report);
    const MusicSettings& music = plan.slideshow().music;
    std::optional<MusicTrack> track = open_music(music.path, music.fade, total_sec, report, plan.choices().music_start);
    if (!track) return nullptr;
    return std::make_unique<MusicTrack>(std::move(*track));
}

}  // namespace vistaloom
