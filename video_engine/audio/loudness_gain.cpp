// SPDX-License-Identifier: GPL-2.0-or-later
#include "loudness_gain.h"

#include <cmath>

namespace vistaloom {

double decibels_of(double amplitude) { return 20 * std::log10(amplitude); }
double amplitude_of(double decibels) { return std::pow(10.0, decibels / 20); }

LoudnessGain loudness_gain(const MeasuredLoudness& measured, double target_lufs, double ceiling_dbtp) {
    LoudnessGain gain;
    gain.ceiling = amplitude_of(ceiling_dbtp - CODEC_PEAK_MARGIN_DB);
    // All of it under the meter's gate: silence, left as it is.
    if (!std::isfinite(measured.integrated_lufs)) {
        gain.too_quiet = true;
        return gain;
    }
    gain.gain_db = target_lufs - measured.integrated_lufs;
    if (gain.gain_db > MAX_LOUDNESS_GAIN_DB) {
        gain.gain_db = MAX_LOUDNESS_GAIN_DB;
        gain.too_quiet = true;
    }
    gain.limit = measured.true_peak * amplitude_of(gain.gain_db) > gain.ceiling;
    return gain;
}

}  // namespace vistaloom
