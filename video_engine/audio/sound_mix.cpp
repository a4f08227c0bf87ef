// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound_mix.h"

#include <algorithm>
#include <cmath>

#include <vistaloom/engine_error.h>
#include "audio_format.h"

namespace vistaloom {
namespace {

std::int64_t sample_at(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * MUSIC_SAMPLE_RATE));
}

}  // namespace

SoundMix::SoundMix(std::string name, std::unique_ptr<SoundSource> music, std::vector<PlacedSound> sounds,
                   double music_under, double total_seconds)
    : name_(std::move(name)), music_(std::move(music)), sounds_(std::move(sounds)),
      music_under_(music_under), total_samples_(std::max<std::int64_t>(0, sample_at(total_seconds))) {}

double SoundMix::envelope(const PlacedSound& sound, std::int64_t sample) const {
    const double t = static_cast<double>(sample - sample_at(sound.start)) / MUSIC_SAMPLE_RATE;
    if (t < 0 || t >= sound.seconds) return 0;
    double gain = 1;
    if (sound.fade_in > 0) gain = std::min(gain, t / sound.fade_in);
    if (sound.fade_out > 0) gain = std::min(gain, (sound.seconds - t) / sound.fade_out);
    return std::clamp(gain, 0.0, 1.0);
}

double SoundMix::dip(const PlacedSound& sound, std::int64_t sample) const {
    const double t = static_cast<double>(sample - sample_at(sound.start)) / MUSIC_SAMPLE_RATE;
    // Down by the end of the fade-in, up from the start of the fade-out,
    // each ramp the fade's length or DUCK_RAMP_SECONDS, whichever is longer.
    const double down = std::max(sound.fade_in, DUCK_RAMP_SECONDS);
    const double up = std::max(sound.fade_out, DUCK_RAMP_SECONDS);
    const double lowered = std::min((t + (down - sound.fade_in)) / down,
                                    (sound.seconds - t + (up - sound.fade_out)) / up);
    return std::clamp(lowered, 0.0, 1.0);
}

std::int64_t SoundMix::dip_start(const PlacedSound& sound) const {
    return sample_at(sound.start - std::max(0.0, DUCK_RAMP_SECONDS - sound.fade_in));
}

std::int64_t SoundMix::dip_end(const PlacedSound& sound) const {
    return sample_at(sound.start + sound.seconds + std::max(0.0, DUCK_RAMP_SECONDS - sound.fade_out));
}

SoundMix::Playing& SoundMix::playing(std::size_t sound) {
    for (Playing& entry : playing_)
        if (entry.sound == sound) return entry;
    Playing& entry = playing_.emplace_back(Playing{sound, std::nullopt});
    try {
        entry.track.emplace(sounds_[sound].path);
        entry.track->cut(sounds_[sound].seconds);
    } catch (const EngineError&) {
        // A clip without sound, or with sound that cannot be read, is silent.
        entry.track.reset();
    }
    return entry;
}

int SoundMix::read(std::uint8_t** planes, int max_samples) {
    const auto count = static_cast<int>(std::clamp<std::int64_t>(total_samples_ - emitted_, 0, max_samples));
    auto* out_left = reinterpret_cast<float*>(planes[0]);
    auto* out_right = reinterpret_cast<float*>(planes[1]);
    std::fill_n(out_left, count, 0.0f);
    std::fill_n(out_right, count, 0.0f);
    if (count == 0) return 0;
    for (std::vector<float>& channel : scratch_) channel.assign(static_cast<std::size_t>(count), 0.0f);
    std::uint8_t* scratch[] = {reinterpret_cast<std::uint8_t*>(scratch_[0].data()),
                               reinterpret_cast<std::uint8_t*>(scratch_[1].data())};
    const std::int64_t first = emitted_;
    const std::int64_t end = emitted_ + count;

    // Each placed sound over its span, and how far it lowers the music.
    std::vector<double> lowered(static_cast<std::size_t>(count), 0.0);
    for (std::size_t s = 0; s < sounds_.size(); ++s) {
        const PlacedSound& sound = sounds_[s];
        const std::int64_t dip_from = std::max(first, dip_start(sound));
        const std::int64_t dip_to = std::min(end, dip_end(sound));
        if (dip_from >= dip_to) continue;
        Playing& entry = playing(s);
        if (!entry.track) continue;
        for (std::int64_t sample = dip_from; sample < dip_to; ++sample) {
            const auto at = static_cast<std::size_t>(sample - first);
            lowered[at] = std::max(lowered[at], dip(sound, sample));
        }
        const std::int64_t from = std::max(first, sample_at(sound.start));
        const std::int64_t to = std::min(end, sample_at(sound.start + sound.seconds));
        if (from >= to) continue;
        const int got = entry.track->read(scratch, static_cast<int>(to - from));
        for (int i = 0; i < got; ++i) {
            const std::int64_t sample = from + i;
            const auto at = static_cast<std::size_t>(sample - first);
            const double gain = envelope(sound, sample);
            out_left[at] += static_cast<float>(scratch_[0][static_cast<std::size_t>(i)] * gain);
            out_right[at] += static_cast<float>(scratch_[1][static_cast<std::size_t>(i)] * gain);
        }
    }
    // Sounds whose dip is over are closed.
    std::erase_if(playing_, [&](const Playing& entry) { return dip_end(sounds_[entry.sound]) <= end; });

    if (music_) {
        const int got = music_->read(scratch, count);
        for (int i = 0; i < got; ++i) {
            const auto at = static_cast<std::size_t>(i);
            const double gain = 1.0 - (1.0 - music_under_) * lowered[at];
            out_left[i] += static_cast<float>(scratch_[0][at] * gain);
            out_right[i] += static_cast<float>(scratch_[1][at] * gain);
        }
        if (got < count) music_.reset();
    }
    for (int i = 0; i < count; ++i) {
        out_left[i] = std::clamp(out_left[i], -1.0f, 1.0f);
        out_right[i] = std::clamp(out_right[i], -1.0f, 1.0f);
    }
    emitted_ = end;
    return count;
}

}  // namespace vistaloom
