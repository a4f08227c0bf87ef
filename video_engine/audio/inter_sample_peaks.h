// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>

namespace vistaloom {

// The sound between two samples, estimated four times oversampled (at a
// quarter, a half and three quarters of the way) with a Kaiser-windowed
// sinc over the REACH samples on each side, as BS.1770's true peak asks:
// the one filter the limiter holds its peaks by and the meter measures
// them with, so the two agree.
class InterSamplePeaks {
public:
    static constexpr int REACH = 6;
    static constexpr int TAPS = 2 * REACH;

    InterSamplePeaks();
    // The highest magnitude between window[REACH - 1] and window[REACH],
    // from the TAPS samples of `window`.
    float between(const float* window) const;
    // The highest magnitude of `count` samples and between each of them and
    // the next, from `samples` holding REACH - 1 samples before them and
    // REACH after as well.
    float highest(const float* samples, int count) const;

private:
    std::array<std::array<float, TAPS>, 3> phases_{};
};

}  // namespace vistaloom
