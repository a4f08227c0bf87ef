// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound_mix.h"

#include <algorithm>
#include <cmath>

#include <vistaloom/engine_error.h>
#include "audio_format.h"
#include "music_samples.h"

namespace vistaloom {

// Mixes placed sounds and optional music into a track of fixed length, lowering the music around
// the sounds. Each read covers the next window after emitted_ and works in two passes: the sounds
// are added first, while `lowered` collects how far each sample's music must dip, and then the
// music is read and scaled by it. The order matters, because the music's gain is known only once
// all sounds have been visited. A negative total length counts as 0, so reads then return nothing.
SoundMix::SoundMix(std::string name, std::unique_ptr<SoundSource> music, std::vector<PlacedSound> sounds,
                   double music_under, double total_seconds)
    : name_(std::move(name)), music_(std::move(music)), sounds_(std::move(sounds)),
      music_under_(music_under), total_samples_(std::max<std::int64_t>(0, sample_at(total_seconds))) {}

// The smaller ramp wins, so fades that overlap meet below full level: a 1 s sound with two 0.8 s
// fades peaks at 0.5 / 0.8 = 0.625.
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
    // 0 leaves the music alone, 1 lowers it fully. With a fade-in of 0.1 s, `down` is 0.25, so the
    // value is 0 at t = -0.15, 0.6 at t = 0 and 1 at t = 0.1.
    const double lowered = std::min((t + (down - sound.fade_in)) / down,
                                    (sound.seconds - t + (up - sound.fade_out)) / up);
    return std::clamp(lowered, 0.0, 1.0);
}

// A sound at 10 s with a fade-in of 0.1 s starts its dip at 9.85 s; a fade-in of 0.25 s or more
// starts it with the sound.
std::int64_t SoundMix::dip_start(const PlacedSound& sound) const {
    return sample_at(sound.start - std::max(0.0, DUCK_RAMP_SECONDS - sound.fade_in));
}

std::int64_t SoundMix::dip_end(const PlacedSound& sound) const {
    return sample_at(sound.start + sound.seconds + std::max(0.0, DUCK_RAMP_SECONDS - sound.fade_out));
}

int SoundMix::read(std::uint8_t** planes, int max_samples) {
    const auto count = static_cast<int>(std::clamp<std::int64_t>(total_samples_ - emitted_, 0, max_samples));
    MixPlanes mix(planes, count, scratch_);
    if (count == 0) return 0;
    const std::int64_t first = emitted_;
    const std::int64_t end = emitted_ + count;

    // Each placed sound over its span, and how far it lowers the music.
    std::vector<double> lowered(static_cast<std::size_t>(count), 0.0);
    for (std::size_t s = 0; s < sounds_.size(); ++s) {
        const PlacedSound& sound = sounds_[s];
        const std::int64_t dip_from = std::max(first, dip_start(sound));
        const std::int64_t dip_to = std::min(end, dip_end(sound));
        // Tested on the dip, which can be wider than the sound, so the file is opened before the
        // music starts to fall.
        if (dip_from >= dip_to) continue;
        // A clip without sound, or with sound that cannot be read, is silent.
        MusicTrack* track = playing_.track(s, [&] {
            MusicTrack opened = sound.from ? MusicTrack(sound.path, MusicTrack::SoughtStart{*sound.from})
                                           : MusicTrack(sound.path);
            opened.cut(sound.seconds);
            return opened;
        });
        // Has to come before `lowered` is touched, or an unreadable sound would still dip the
        // music.
        if (!track) continue;
        for (std::int64_t sample = dip_from; sample < dip_to; ++sample) {
            const auto at = static_cast<std::size_t>(sample - first);
            // The deepest dip counts, not the sum: 0.6 and 0.8 give 0.8, so overlapping sounds
            // don't push the music below music_under_.
            lowered[at] = std::max(lowered[at], dip(sound, sample));
        }
        const std::int64_t from = std::max(first, sample_at(sound.start));
        const std::int64_t to = std::min(end, sample_at(sound.start + sound.seconds));
        // In a ramp outside the sound's span nothing is read, which keeps the track's position in
        // step with the time line.
        if (from >= to) continue;
        const int got = track->read(mix.scratch(), static_cast<int>(to - from));
        for (int i = 0; i < got; ++i) {
            const std::int64_t sample = from + i;
            const auto at = static_cast<std::size_t>(sample - first);
            const double gain = envelope(sound, sample);
            for (int channel = 0; channel < MUSIC_CHANNELS; ++channel)
                mix.out(channel)[at] += static_cast<float>(mix.read(channel)[i] * gain);
        }
    }
    // Sounds whose dip is over are closed.
    playing_.close_if([&](std::size_t s) { return dip_end(sounds_[s]) <= end; });

    if (music_) {
        // The scratch planes can be reused here, as every sound has already been added to the
        // output.
        const int got = music_->read(mix.scratch(), count);
        for (int i = 0; i < got; ++i) {
            // With music_under_ at 0.2 and a dip of 0.6, the gain is 1 - 0.8 × 0.6 = 0.52.
            const double gain = 1.0 - (1.0 - music_under_) * lowered[static_cast<std::size_t>(i)];
            for (int channel = 0; channel < MUSIC_CHANNELS; ++channel)
                mix.out(channel)[i] += static_cast<float>(mix.read(channel)[i] * gain);
        }
        // A short read means the music has ended; it is released and later windows carry only the
        // placed sounds.
        if (got < count) music_.reset();
    }
    mix.clamp();
    emitted_ = end;
    return count;
}

}  // namespace vistaloom
