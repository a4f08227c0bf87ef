// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mix_parts.h"
#include "music_track.h"
#include "sound_source.h"

namespace vistaloom {

// A file's sound placed on the video's time line: its first sample (or its
// sound from `from` on) at `start` seconds, playing for `seconds`, faded in
// over the first `fade_in` and out over the last `fade_out` seconds of that
// span (linear gains).
struct PlacedSound {
    std::string path;
    double start = 0;
    double seconds = 0;
    double fade_in = 0;
    double fade_out = 0;
    // Where on the file's own clock its sound begins (a trimmed clip's in
    // point); none: at its first sample.
    std::optional<double> from{};
    friend bool operator==(const PlacedSound&, const PlacedSound&) = default;
};

// How long the music takes at least to dip under a placed sound and to come
// back after it: slow enough to be heard as no click, quick enough that the
// voice it makes room for is not missed.
inline constexpr double DUCK_RAMP_SECONDS = 0.25;

// The video's sound as one track, `total_seconds` long: the music (already
// cut and faded), if any, and the placed sounds over it, silence elsewhere.
// Under a placed sound the music is lowered to `music_under` of its level:
// all the way wherever the sound plays at its full level, ramping down over
// the sound's fade-in and back up over its fade-out, each ramp at least
// DUCK_RAMP_SECONDS long (a ramp longer than the fade starts before the
// sound, or ends after it). So the dip follows the span the sound is placed
// on, not the picture it belongs to. A placed sound's file is opened when
// its dip begins and closed when it ends; one without playable sound is
// silent and lowers nothing. Every sample stays within full scale.
class SoundMix final : public SoundSource {
public:
    SoundMix(std::string name, std::unique_ptr<SoundSource> music, std::vector<PlacedSound> sounds,
             double music_under, double total_seconds);

    const std::string& name() const override { return name_; }
    int read(std::uint8_t** planes, int max_samples) override;

private:
    double envelope(const PlacedSound& sound, std::int64_t sample) const;
    double dip(const PlacedSound& sound, std::int64_t sample) const;
    // The samples over which `sound` lowers the music: its span, and the
    // ramps that reach out of it.
    std::int64_t dip_start(const PlacedSound& sound) const;
    std::int64_t dip_end(const PlacedSound& sound) const;

    std::string name_;
    std::unique_ptr<SoundSource> music_;
    std::vector<PlacedSound> sounds_;
    double music_under_;
    std::int64_t total_samples_;
    std::int64_t emitted_ = 0;
    PlayingTracks playing_;
    std::array<std::vector<float>, MUSIC_CHANNELS> scratch_;
};

}  // namespace vistaloom
