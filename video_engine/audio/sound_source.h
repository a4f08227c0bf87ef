// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace vistaloom {

// Sound in the engine's music format (audio_format.h), handed out in order.
class SoundSource {
public:
    virtual ~SoundSource() = default;
    // The file the sound comes from, for errors.
    virtual const std::string& name() const = 0;
    // Copies the next samples (at most `max_samples` per channel) into the
    // planes of a music-format frame and returns how many. Fewer than asked
    // means the sound has ended; 0 once it has.
    virtual int read(std::uint8_t** planes, int max_samples) = 0;
};

}  // namespace vistaloom
