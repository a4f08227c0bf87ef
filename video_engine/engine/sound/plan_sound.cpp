// SPDX-License-Identifier: GPL-2.0-or-later
#include "plan_sound.h"

#include <algorithm>
#include <cmath>

#include <vistaloom/frame_rate.h>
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

PlanSound plan_sound(const PlannedVideo& video) {
    const RenderPlan& choices = video.choices;
    PlanSound sound{video.slideshow.music, video.music_stamp, choices.music_start,
                    static_cast<double>(video.timeline.entries.size()) / VIDEO_FPS, {}};
    const double half_transition = static_cast<double>(TRANSITION_FRAMES / 2) / VIDEO_FPS;
    for (std::size_t i = 0; i < video.slides.size(); ++i) {
        const PlannedSlide& slide = video.slides[i];
        // A clip whose own sound is switched off is silent as one without any.
        if (!slide.clip || !slide.clip->has_sound || !slide.slide.clip_sound) continue;
        const bool in = i > 0 && has_transition(choices, i);
        const bool out = has_transition(choices, i + 1);
        PlacedSound placed;
        placed.path = slide.slide.path;
        placed.start = choices.images[i].start + (in ? half_transition : 0);
        // The run is the clip's length in whole frames, as the timing made it.
        placed.seconds = static_cast<double>(std::lround(slide.clip->seconds * VIDEO_FPS)) / VIDEO_FPS;
        placed.fade_in = in ? half_transition : CUT_FADE_SECONDS;
        placed.fade_out = out ? half_transition : CUT_FADE_SECONDS;
        // A trimmed clip's sound from its in point, on the clock its pictures
        // keep: the first shown frame's.
        if (slide.slide.trimmed()) placed.from = slide.clip->first_frame_seconds + slide.clip->in;
        sound.clips.push_back({std::move(placed), slide.stamp});
    }
    return sound;
}

std::unique_ptr<SoundSource> make_sound(const PlanSound& sound, const ProgressReport& report) {
    const MusicSettings& music = sound.music;
    std::optional<MusicTrack> track = open_music(music.path, music.fade, sound.seconds, report, sound.music_start);
    // The music alone, or nothing: no clip with sound, or music that leaves
    // the clips silent.
    if (sound.clips.empty() || (music_chosen(music.path) && !music.clip_sound)) {
        if (!track) return nullptr;
        return std::make_unique<MusicTrack>(std::move(*track));
    }
    std::vector<PlacedSound> placed;
    for (const PlanSound::Clip& clip : sound.clips) placed.push_back(clip.placed);
    const std::string name = track ? track->path() : placed.front().path;
    return std::make_unique<SoundMix>(name, std::move(track), std::move(placed), MUSIC_UNDER_CLIPS, sound.seconds);
}

}  // namespace vistaloom
