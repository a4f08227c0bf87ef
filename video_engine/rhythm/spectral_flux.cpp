// SPDX-License-Identifier: GPL-2.0-or-later
#include "spectral_flux.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <dsp/transforms/FFT.h>
#include "onset_curve.h"

namespace vistaloom {
namespace {

// 43 ms windows: long enough to tell the notes of a low string apart. Their
// middles are those of OnsetCurve's windows, so both curves keep one time.
constexpr std::size_t FLUX_WINDOW = 512;
constexpr std::size_t BINS = FLUX_WINDOW / 2 + 1;
// Magnitudes as log(1 + γ|X|): quiet notes count next to loud ones.
constexpr double COMPRESSION = 100.0;
constexpr double CHROMA_BOTTOM_HZ = 200.0;
constexpr double CHROMA_TOP_HZ = 4000.0;
// The chroma's bottom: what is under it is the bass.
constexpr double BASS_TOP_HZ = CHROMA_BOTTOM_HZ;

double frequency_of(std::size_t bin) { return static_cast<double>(bin) * ONSET_RATE / FLUX_WINDOW; }

}  // namespace

SpectralFlux::SpectralFlux()
    : fft_(std::make_unique<FFTReal>(static_cast<int>(FLUX_WINDOW))),
      hann_(FLUX_WINDOW),
      frame_(FLUX_WINDOW),
      real_(FLUX_WINDOW),
      imag_(FLUX_WINDOW),
      previous_(BINS, 0.0),
      // Centred where OnsetCurve's shorter windows are.
      pending_((FLUX_WINDOW - ONSET_WINDOW) / 2, 0.0f),
      pitch_class_(BINS, -1) {
    while (bass_bins_ < BINS && frequency_of(bass_bins_) < BASS_TOP_HZ) ++bass_bins_;
    for (std::size_t k = 1; k < BINS; ++k) {
        const double frequency = frequency_of(k);
        if (frequency < CHROMA_BOTTOM_HZ || frequency > CHROMA_TOP_HZ) continue;
        const auto semitone = std::lround(12 * std::log2(frequency / 440.0));
        pitch_class_[k] = static_cast<int>(((semitone % 12) + 12) % 12);
    }
    for (std::size_t i = 0; i < FLUX_WINDOW; ++i) {
        hann_[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / FLUX_WINDOW);
    }
}

SpectralFlux::~SpectralFlux() = default;

void SpectralFlux::add(std::span<const float> samples) {
    pending_.insert(pending_.end(), samples.begin(), samples.end());
    std::size_t start = 0;
    while (pending_.size() - start >= FLUX_WINDOW) {
        double power = 0;
        for (std::size_t i = 0; i < FLUX_WINDOW; ++i) {
            frame_[i] = hann_[i] * pending_[start + i];
            power += static_cast<double>(pending_[start + i]) * pending_[start + i];
        }
        levels_.push_back(static_cast<float>(std::sqrt(power / FLUX_WINDOW)));
        fft_->forward(frame_.data(), real_.data(), imag_.data());
        double rise = 0;
        double bass_rise = 0;
        Chroma chroma{};
        double chroma_sum = 0;
        for (std::size_t k = 0; k < BINS; ++k) {
            const double magnitude = std::hypot(real_[k], imag_[k]);
            const double level = std::log1p(COMPRESSION * magnitude);
            const double before = std::max({previous_[k], previous_[k > 0 ? k - 1 : k],
                                            previous_[k + 1 < BINS ? k + 1 : k]});
            rise += std::max(0.0, level - before);
            if (k < bass_bins_) bass_rise += std::max(0.0, level - before);
            if (pitch_class_[k] >= 0) {
                // Linear magnitudes: the notes played, not the noise between.
                chroma[static_cast<std::size_t>(pitch_class_[k])] += static_cast<float>(magnitude);
                chroma_sum += magnitude;
            }
            real_[k] = level;  // kept for the next window
        }
        std::copy_n(real_.begin(), BINS, previous_.begin());
        values_.push_back(rise);
        bass_values_.push_back(bass_rise);
        if (chroma_sum > 0)
            for (float& share : chroma) share = static_cast<float>(share / chroma_sum);
        chroma_.push_back(chroma);
        start += ONSET_STEP;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(start));
}

}  // namespace vistaloom
