// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "audio_handles.h"

namespace vistaloom {

// The whole number of music samples before `seconds`, never rounded up:
// where a sound under a video of that length ends.
std::int64_t samples_before(double seconds);
// The music sample nearest `seconds`: where a time falls in the sound.
std::int64_t sample_at(double seconds);
// The same for a length: none at the least.
std::int64_t samples_in(double seconds);

// A queue of samples in the music format, with room for `capacity` to begin
// with (it grows as needed). Throws EngineError naming `path` when memory
// runs out.
AudioFifoPtr make_music_fifo(const std::string& path, int capacity);

// The sound before where the music starts, `start_sec` into the song (none
// for 0 or less), dropped as it is decoded rather than sought, so that the
// start is exact to the sample whatever the container's index: the music
// under the video and the analysis of its beats start alike.
class SkippedStart {
public:
    explicit SkippedStart(double start_sec);
    // Drops from `fifo` what it holds of the sound before the start.
    void drop(AVAudioFifo& fifo);
    // Whether all of it has been dropped.
    bool done() const { return left_ == 0; }

private:
    std::int64_t left_;  // samples
};

// Damaged float sound can hold NaN, infinities or huge values, which the AAC
// encoder refuses and which would swamp an analysis: they become silence or
// full scale.
inline float clean_sample(float sample) {
    return std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
}

}  // namespace vistaloom
