// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "audio_format.h"
#include "music_track.h"

namespace vistaloom {

// What a mix of several files writes into: the output planes of one read,
// silent to begin with, and a scratch pair that each file's samples are
// read into before they are added. clamp() keeps the sum within full scale.
class MixPlanes {
public:
    MixPlanes(std::uint8_t** planes, int count, std::array<std::vector<float>, MUSIC_CHANNELS>& scratch);

    float* out(int channel) { return out_[static_cast<std::size_t>(channel)]; }
    // Planes for SoundSource::read, and what it read into them.
    std::uint8_t** scratch() { return scratch_planes_.data(); }
    const float* read(int channel) const { return scratch_[static_cast<std::size_t>(channel)].data(); }
    void clamp();

private:
    int count_;
    std::array<float*, MUSIC_CHANNELS> out_;
    std::array<std::vector<float>, MUSIC_CHANNELS>& scratch_;
    std::array<std::uint8_t*, MUSIC_CHANNELS> scratch_planes_;
};

// The files of a mix, each opened when its time comes and closed after it:
// a file that cannot be read is silent (its track none).
class PlayingTracks {
public:
    // The track of file `index`, opened by `open` the first time (an
    // EngineError from it leaves the track none).
    MusicTrack* track(std::size_t index, const std::function<MusicTrack()>& open);
    // Closes the tracks of the files whose time is over.
    void close_if(const std::function<bool(std::size_t index)>& over);

private:
    struct Playing {
        std::size_t index;
        std::optional<MusicTrack> track;
    };
    std::vector<Playing> playing_;
};

}  // namespace vistaloom
