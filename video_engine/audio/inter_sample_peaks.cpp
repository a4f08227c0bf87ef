// SPDX-License-Identifier: GPL-2.0-or-later
#include "inter_sample_peaks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vistaloom {
namespace {

constexpr double KAISER_BETA = 6.0;

double bessel_i0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 30; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

double sinc(double x) {
    if (x == 0) return 1;
    return std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
}

}  // namespace

InterSamplePeaks::InterSamplePeaks() {
    const double reach = REACH + 0.5;
    for (int phase = 0; phase < 3; ++phase) {
        const double fraction = (phase + 1) / 4.0;
        double sum = 0;
        std::array<double, TAPS> taps{};
        for (int t = 0; t < TAPS; ++t) {
            // Tap t weighs the sample t - REACH + 1 places from the first of the two.
            const double distance = fraction - (t - REACH + 1);
            const double w = distance / reach;
            taps[t] = sinc(distance) * bessel_i0(KAISER_BETA * std::sqrt(std::max(0.0, 1 - w * w))) /
                      bessel_i0(KAISER_BETA);
            sum += taps[t];
        }
        // Each phase passes a constant as it is.
        for (int t = 0; t < TAPS; ++t) phases_[phase][t] = static_cast<float>(taps[t] / sum);
    }
}

float InterSamplePeaks::between(const float* window) const {
    float peak = 0;
    for (const auto& taps : phases_) {
        float value = 0;
        for (int t = 0; t < TAPS; ++t) value += taps[t] * window[t];
        peak = std::max(peak, std::abs(value));
    }
    return peak;
}

float InterSamplePeaks::highest(const float* samples, int count) const {
    float peak = 0;
    for (int i = 0; i < count; ++i) peak = std::max(peak, std::abs(samples[REACH - 1 + i]));
    // Phase by phase over all the samples, so that the sums run side by side.
    for (const auto& taps : phases_) {
        for (int i = 0; i < count; ++i) {
            float value = 0;
            for (int t = 0; t < TAPS; ++t) value += taps[t] * samples[i + t];
            peak = std::max(peak, std::abs(value));
        }
    }
    return peak;
}

}  // namespace vistaloom
