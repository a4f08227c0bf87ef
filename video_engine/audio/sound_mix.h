// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// The video's sound as one track, `total_seconds` long: the music (already
// cut and faded), if any, and the placed sounds over it, silence elsewhere.
// Under a placed sound the music is lowered to `music_under` of its level,
// following the sound's fades. A placed sound's file is opened when its
// span begins and closed when it ends; one without playable sound is
// silent and lowers nothing. Every sample stays within full scale.
class SoundMix final : public SoundSource {
public:
    SoundMix(std::string name, std::optional<MusicTrack> music, std::vector<PlacedSound> sounds,
             double music_under, double total_seconds);

    const std::string& name() const override { return name_; }
    int read(std::uint8_t** planes, int max_samples) override;

private:
    struct Playing {
        std::size_t sound;
        std::optional<MusicTrack> track;  // none: the file has no playable sound
    };

    double envelope(const PlacedSound& sound, std::int64_t sample) const;
    Playing& playing(std::size_t sound);

    std::string name_;
    std::optional<MusicTrack> music_;
    std::vector<PlacedSound> sounds_;
    double music_under_;
    std::int64_t total_samples_;
    std::int64_t emitted_ = 0;
    std::vector<Playing> playing_;
    std::vector<float> scratch_[2];
};

}  // namespace vistaloom
