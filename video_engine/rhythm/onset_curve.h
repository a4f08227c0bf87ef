// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cmath>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

class DetectionFunction;

namespace vistaloom {

// The sound is analysed as mono at a quarter of the music rate: onsets and
// beats need no more, and the analysis of a whole song stays well under a
// second.
inline constexpr int ONSET_RATE = 12000;
// One value of the curve per 139 samples (11.6 ms), the step that qm-dsp's
// tempo tracker is tuned for (512 samples at 44.1 kHz), over windows of 256.
inline constexpr int ONSET_STEP = 139;
inline constexpr int ONSET_WINDOW = 256;

// The curve's value nearest `seconds` into the sound.
inline std::ptrdiff_t onset_step_of(double seconds) { return std::lround(seconds * ONSET_RATE / ONSET_STEP); }

// How strongly something starts in the sound, step by step: the complex
// spectral difference of qm-dsp's DetectionFunction, fed as the sound is
// decoded so that only the curve is kept.
class OnsetCurve {
public:
    OnsetCurve();
    ~OnsetCurve();
    OnsetCurve(const OnsetCurve&) = delete;
    OnsetCurve& operator=(const OnsetCurve&) = delete;

    // Appends mono samples at ONSET_RATE; every full window gives one value.
    void add(std::span<const float> samples);

    // Value k covers the window that starts at sample k × ONSET_STEP.
    const std::vector<double>& values() const { return values_; }

private:
    std::unique_ptr<DetectionFunction> detector_;
    std::vector<double> window_;
    std::vector<float> pending_;
    std::vector<double> values_;
};

}  // namespace vistaloom
