// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "audio_format.h"
#include "inter_sample_peaks.h"

namespace vistaloom {

// A true-peak limiter over sound in the music format, both channels alike
// (so the stereo image stays where it is). The level between the samples
// is estimated four times oversampled; where it would go over the ceiling
// the gain comes down ahead of the peak, linearly over the look-ahead, and
// back up after it with a smooth release, never faster than the look-ahead
// let it fall. Wherever the sound stays under the ceiling it passes as it
// is, only delayed by LATENCY samples.
class TruePeakLimiter {
public:
    // 5 ms: a peak is met by a ramp long enough not to be heard as a click.
    static constexpr int LOOKAHEAD = MUSIC_SAMPLE_RATE / 200;
    // 100 ms: the gain comes back slowly enough to be heard as no pumping
    // of the sound around a peak.
    static constexpr double RELEASE_SECONDS = 0.1;
    // The oversampling filter's taps reach this far ahead of its sample.
    static constexpr int FILTER_REACH = InterSamplePeaks::REACH;
    static constexpr int LATENCY = LOOKAHEAD - 1 + FILTER_REACH;
    using Planes = std::array<std::vector<float>, MUSIC_CHANNELS>;

    // `ceiling`: the highest true peak let through, as a linear amplitude.
    explicit TruePeakLimiter(double ceiling);

    // Takes `count` samples of each channel and appends to `out` the
    // samples that leave the delay.
    void push(const float* const* planes, int count, Planes& out);
    // Appends what the delay still holds (as if silence followed).
    void flush(Planes& out);
    // Whether it has lowered the gain anywhere yet.
    bool limited() const { return limited_; }

private:
    void step(float left, float right, Planes& out);
    float sample(int channel, std::int64_t index) const;
    double peak_at(std::int64_t index) const;

    // Past input, long enough for the filter and the delay.
    static constexpr int HISTORY = 2 * (LATENCY + FILTER_REACH) + 2;
    double ceiling_;
    double release_;
    InterSamplePeaks between_;
    std::array<std::array<float, HISTORY>, MUSIC_CHANNELS> input_{};
    std::int64_t next_ = 0;                            // the index of the next input sample
    std::deque<std::pair<std::int64_t, double>> minima_;  // the window's rising minima of the needed gain
    std::array<double, LOOKAHEAD> window_{};           // the last LOOKAHEAD minima, for their mean
    double window_sum_ = LOOKAHEAD;
    double gain_ = 1;
    bool limited_ = false;
};

}  // namespace vistaloom
