// SPDX-License-Identifier: GPL-2.0-or-later
#include "true_peak_limiter.h"

#include <algorithm>
#include <cmath>

namespace vistaloom {

TruePeakLimiter::TruePeakLimiter(double ceiling)
    : ceiling_(ceiling), release_(1 - std::exp(-1.0 / (RELEASE_SECONDS * MUSIC_SAMPLE_RATE))) {
    window_.fill(1.0);
}

float TruePeakLimiter::sample(int channel, std::int64_t index) const {
    if (index < 0) return 0;
    return input_[channel][static_cast<std::size_t>(index % HISTORY)];
}

double TruePeakLimiter::peak_at(std::int64_t index) const {
    double peak = 0;
    for (int channel = 0; channel < MUSIC_CHANNELS; ++channel) {
        std::array<float, InterSamplePeaks::TAPS> window{};
        for (int t = 0; t < InterSamplePeaks::TAPS; ++t) window[t] = sample(channel, index - FILTER_REACH + 1 + t);
        peak = std::max({peak, static_cast<double>(std::abs(sample(channel, index))),
                         static_cast<double>(between_.between(window.data()))});
    }
    return peak;
}

void TruePeakLimiter::step(float left, float right, Planes& out) {
    const std::int64_t n = next_++;
    input_[0][static_cast<std::size_t>(n % HISTORY)] = left;
    input_[1][static_cast<std::size_t>(n % HISTORY)] = right;

    // The gain sample q needs, once the filter has the samples after it.
    const std::int64_t q = n - FILTER_REACH;
    if (q < 0) return;
    const double peak = peak_at(q);
    const double needed = peak > ceiling_ ? ceiling_ / peak : 1.0;
    while (!minima_.empty() && minima_.back().second >= needed) minima_.pop_back();
    minima_.emplace_back(q, needed);

    // The lowest gain needed from sample j over the look-ahead, averaged
    // over the look-ahead before j: never above what j itself needs, and
    // reached in a straight ramp.
    // Before the first sample the sound is taken as silence, so that a
    // peak at the very start is ramped to as well.
    const std::int64_t j = q - LOOKAHEAD + 1;
    while (minima_.front().first < j) minima_.pop_front();
    const double lowest = minima_.front().second;
    double& slot = window_[static_cast<std::size_t>((j % LOOKAHEAD + LOOKAHEAD) % LOOKAHEAD)];
    window_sum_ += lowest - slot;
    slot = lowest;
    if (j < 0) return;
    const double ramp = std::min(1.0, window_sum_ / LOOKAHEAD);
    gain_ = std::min(ramp, gain_ + (1 - gain_) * release_);
    if (gain_ < 1) limited_ = true;
    for (int channel = 0; channel < MUSIC_CHANNELS; ++channel)
        out[channel].push_back(static_cast<float>(sample(channel, j) * gain_));
}

void TruePeakLimiter::push(const float* const* planes, int count, Planes& out) {
    for (int i = 0; i < count; ++i) step(planes[0][i], planes[1][i], out);
}

void TruePeakLimiter::flush(Planes& out) {
    for (int i = 0; i < LATENCY; ++i) step(0.0f, 0.0f, out);
}

}  // namespace vistaloom
