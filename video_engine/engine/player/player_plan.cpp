// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/player_plan.h>

#include <array>
#include <cmath>
#include <memory>

#include <vistaloom/engine_error.h>
#include "audio_format.h"
#include "cancel_check.h"
#include "plan_on_canvas.h"
#include "plan_sound.h"
#include "progress_report.h"
#include "sound_source.h"

namespace vistaloom {

// The sound comes in the music format, which the player plays as it is.
static_assert(PLAYER_SAMPLE_RATE == MUSIC_SAMPLE_RATE && PLAYER_CHANNELS == MUSIC_CHANNELS);

CanvasSize player_canvas(CanvasShape shape) {
    const CanvasSize video = canvas_size(shape);
    return {video.width / 4 * 2, video.height / 4 * 2};
}

SlideshowPlan plan_for_player(const Slideshow& slideshow, ProgressSink* progress,
                              const std::atomic<bool>* cancel, const SlideshowPlan* earlier) {
    // The words are set for the video's canvas: at half its size they
    // would break their lines elsewhere. The photos are decoded no larger
    // than the player's pictures need, seen at that size.
    return plan_on_canvas(slideshow, player_canvas(slideshow.canvas),
                          ReducedPlan{canvas_size(slideshow.canvas), 1,
                                      earlier ? &earlier->video() : nullptr},
                          progress, cancel);
}

bool same_sound(const SlideshowPlan& a, const SlideshowPlan& b) {
    return plan_sound(a.video()) == plan_sound(b.video());
}

std::vector<std::int16_t> player_sound(const SlideshowPlan& plan, const std::atomic<bool>* cancel) {
    std::vector<std::int16_t> samples;
    // The sound as the video's is made: the track cut and faded, or the mix.
    const double total_sec = plan.seconds();
    const std::unique_ptr<SoundSource> sound = make_sound(plan_sound(plan.video()), ProgressReport(nullptr));
    if (!sound) return samples;
    try {
        constexpr int CHUNK = 4096;
        std::array<std::array<float, CHUNK>, PLAYER_CHANNELS> planes{};
        std::array<std::uint8_t*, PLAYER_CHANNELS> pointers{};
        for (int c = 0; c < PLAYER_CHANNELS; ++c) {
            pointers[c] = reinterpret_cast<std::uint8_t*>(planes[c].data());
        }
        samples.reserve(static_cast<std::size_t>(total_sec * PLAYER_SAMPLE_RATE) * PLAYER_CHANNELS);
        for (;;) {
            check_cancel(cancel);
            const int count = sound->read(pointers.data(), CHUNK);
            for (int i = 0; i < count; ++i) {
                for (int c = 0; c < PLAYER_CHANNELS; ++c) {
                    // The track keeps samples within full scale.
                    samples.push_back(static_cast<std::int16_t>(std::lrint(planes[c][i] * 32767.0f)));
                }
            }
            if (count < CHUNK) break;
        }
    } catch (const RenderCancelled&) {
        throw;
    } catch (...) {
        // Music never stops the video from playing, as it never stops it being written.
        samples.clear();
    }
    return samples;
}

}  // namespace vistaloom
