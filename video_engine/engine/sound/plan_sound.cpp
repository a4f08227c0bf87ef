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
    PlanSound sound{video.slideshow.music, video.music_stamp, choices.music_start,
                    static_cast<double>(video.timeline.entries.size()) / VIDEO_FPS, {}};
    for (std::size_t i = 0; i < video.slides.size(); ++i) {
        const PlannedSlide& slide = video.slides[i];
        if (!slide.clip || !slide.clip->has_sound) continue;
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
