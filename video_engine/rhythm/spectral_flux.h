// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

class FFTReal;

namespace vistaloom {

// A second onset curve, step for step with OnsetCurve: the rise of the
// log-compressed spectrum from one window to the next, each bin against the
// loudest of its neighbours in the window before (so that a vibrato or a
// slide is no onset). Soft attacks such as plucked strings rise here
// clearly where the complex spectral difference, which follows every change
// of phase, drowns them among ringing notes.
class SpectralFlux {
public:
    SpectralFlux();
    ~SpectralFlux();
    SpectralFlux(const SpectralFlux&) = delete;
    SpectralFlux& operator=(const SpectralFlux&) = delete;

    // Appends mono samples at ONSET_RATE; each ONSET_STEP gives one value.
    void add(std::span<const float> samples);

    // Value k covers the window that starts at sample k × ONSET_STEP.
    const std::vector<double>& values() const { return values_; }
    // Step for step too, what bars are told by: how the sound from 200 Hz
    // to 4 kHz spreads over the twelve pitch classes (the harmony), summing
    // to 1 (all 0 in silence).
    using Chroma = std::array<float, 12>;
    const std::vector<Chroma>& chroma() const { return chroma_; }
    // And how loud the window is (root mean square).
    const std::vector<float>& levels() const { return levels_; }
    // The same rise as values() over the bass alone (under 200 Hz): where a
    // low string or a kick starts.
    const std::vector<double>& bass_values() const { return bass_values_; }

private:
    std::unique_ptr<FFTReal> fft_;
    std::vector<double> hann_, frame_, real_, imag_, previous_;
    std::vector<float> pending_;
    std::vector<double> values_;
    std::vector<double> bass_values_;
    std::vector<Chroma> chroma_;
    std::vector<float> levels_;
    std::vector<int> pitch_class_;  // per bin, -1 outside the chroma's band
    std::size_t bass_bins_ = 0;     // the bins under the bass's top
};

}  // namespace vistaloom
