// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vector>

#include "loudness_meter.h"

namespace vistaloom {

// No sound is raised further: what is quieter is (nearly) silence, whose
// noise would come up with it.
inline constexpr double MAX_LOUDNESS_GAIN_DB = 30;
// The AAC encoder lets the true peak of what it is given grow a little:
// the limiter keeps this far under the ceiling asked for, and more where
// the encoded sound is found to go over (encoded_true_peak).
inline constexpr double CODEC_PEAK_MARGIN_DB = 0.5;
// Peaks this near the ceiling once raised are checked through the encoder.
inline constexpr double NEAR_CEILING_DB = 3;

double decibels_of(double amplitude);
double amplitude_of(double decibels);

// How a sound measured as `measured` is brought to `target_lufs` with its
// true peak `margin_db` under `ceiling_dbtp`: one gain over all of it;
// where that gain pushes the true peaks over, the limiter takes those
// peaks, and what it takes off the loudness is given back in the gain.
struct LoudnessGain {
    double gain_db = 0;
    bool limit = false;
    double ceiling = 1;   // linear, the codec's margin taken off
    bool too_quiet = false;  // the gain held at MAX_LOUDNESS_GAIN_DB, or none for silence
};
// How much the true-peak limiter takes off the loudness of the sound whose
// blocks are `blocks` once it is raised by `gain_db`, its true peaks held
// under `ceiling` (linear), in LU: foreseen block by block.
double limiter_loss_db(const std::vector<MeasuredLoudness::Block>& blocks, double gain_db, double ceiling);

LoudnessGain loudness_gain(const MeasuredLoudness& measured, double target_lufs, double ceiling_dbtp,
                           double margin_db = CODEC_PEAK_MARGIN_DB);

}  // namespace vistaloom
