// SPDX-License-Identifier: GPL-2.0-or-later
#include "mix_parts.h"

#include <algorithm>

#include <vistaloom/engine_error.h>

namespace vistaloom {

MixPlanes::MixPlanes(std::uint8_t** planes, int count, std::array<std::vector<float>, MUSIC_CHANNELS>& scratch)
    : count_(count), scratch_(scratch) {
    for (std::size_t channel = 0; channel < MUSIC_CHANNELS; ++channel) {
        out_[channel] = reinterpret_cast<float*>(planes[channel]);
        std::fill_n(out_[channel], count, 0.0f);
        scratch_[channel].assign(static_cast<std::size_t>(count), 0.0f);
        scratch_planes_[channel] = reinterpret_cast<std::uint8_t*>(scratch_[channel].data());
    }
}

void MixPlanes::clamp() {
    for (float* channel : out_)
        for (int i = 0; i < count_; ++i) channel[i] = std::clamp(channel[i], -1.0f, 1.0f);
}

MusicTrack* PlayingTracks::track(std::size_t index, const std::function<MusicTrack()>& open) {
    for (Playing& entry : playing_)
        if (entry.index == index) return entry.track ? &*entry.track : nullptr;
    Playing& entry = playing_.emplace_back(Playing{index, std::nullopt});
    try {
        entry.track.emplace(open());
    } catch (const EngineError&) {
        entry.track.reset();
    }
    return entry.track ? &*entry.track : nullptr;
}

void PlayingTracks::close_if(const std::function<bool(std::size_t index)>& over) {
    std::erase_if(playing_, [&](const Playing& entry) { return over(entry.index); });
}

}  // namespace vistaloom
