// SPDX-License-Identifier: GPL-2.0-or-later
#include "loudness_gain.h"

#include <algorithm>
#include <cmath>

#include "audio_format.h"
#include "true_peak_limiter.h"

namespace vistaloom {

double decibels_of(double amplitude) { return 20 * std::log10(amplitude); }
double amplitude_of(double decibels) { return std::pow(10.0, decibels / 20); }

namespace {

// BS.1770's gated loudness of blocks of LOUDNESS_BLOCK mean squares, each
// scaled by `scale`: 400 ms blocks every 100 ms, the absolute gate at -70
// LUFS and the relative one 10 LU under the mean of those kept.
double gated_lufs(const std::vector<MeasuredLoudness::Block>& blocks, const std::vector<double>& scale) {
    constexpr std::size_t WINDOW = 40, HOP = 10;
    std::vector<double> windows;
    for (std::size_t start = 0; start + WINDOW <= blocks.size(); start += HOP) {
        double sum = 0;
        for (std::size_t k = start; k < start + WINDOW; ++k) sum += blocks[k].energy * scale[k];
        windows.push_back(sum / WINDOW);
    }
    const auto lufs = [](double energy) { return -0.691 + 10 * std::log10(energy); };
    const auto mean_over = [&](double gate) {
        double sum = 0;
        std::size_t kept = 0;
        for (const double energy : windows) {
            if (energy > 0 && lufs(energy) > gate) {
                sum += energy;
                ++kept;
            }
        }
        return kept ? sum / static_cast<double>(kept) : 0.0;
    };
    const double absolute = mean_over(-70);
    if (absolute <= 0) return -HUGE_VAL;
    const double relative = mean_over(lufs(absolute) - 10);
    return relative > 0 ? lufs(relative) : -HUGE_VAL;
}

}  // namespace

double limiter_loss_db(const std::vector<MeasuredLoudness::Block>& blocks, double gain_db, double ceiling) {
    const double gain = amplitude_of(gain_db);
    // The limiter's gain block by block: down to what each block's peak
    // needs, back up at the limiter's release.
    const double release =
        1 - std::exp(-static_cast<double>(LOUDNESS_BLOCK) / MUSIC_SAMPLE_RATE / TruePeakLimiter::RELEASE_SECONDS);
    std::vector<double> plain(blocks.size(), gain * gain), limited(blocks.size());
    double held = 1;
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        const double peak = blocks[k].true_peak * gain;
        const double needed = peak > ceiling ? ceiling / peak : 1.0;
        held = std::min(needed, held + (1 - held) * release);
        limited[k] = gain * gain * held * held;
    }
    const double before = gated_lufs(blocks, plain);
    const double after = gated_lufs(blocks, limited);
    if (!std::isfinite(before) || !std::isfinite(after)) return 0;
    return std::max(0.0, before - after);
}

LoudnessGain loudness_gain(const MeasuredLoudness& measured, double target_lufs, double ceiling_dbtp,
                           double margin_db) {
    LoudnessGain gain;
    gain.ceiling = amplitude_of(ceiling_dbtp - margin_db);
    // All of it under the meter's gate: silence, left as it is.
    if (!std::isfinite(measured.integrated_lufs)) {
        gain.too_quiet = true;
        return gain;
    }
    const double linear_gain_db = target_lufs - measured.integrated_lufs;
    gain.gain_db = linear_gain_db;
    // What the limiter takes off the loudness is foreseen and given back:
    // a few rounds, as giving it back makes the limiter take a little more.
    for (int round = 0; round < 4; ++round) {
        gain.gain_db = std::min(gain.gain_db, MAX_LOUDNESS_GAIN_DB);
        gain.limit = measured.true_peak * amplitude_of(gain.gain_db) > gain.ceiling;
        if (!gain.limit) break;
        gain.gain_db = linear_gain_db + limiter_loss_db(measured.blocks, gain.gain_db, gain.ceiling);
    }
    if (gain.gain_db > MAX_LOUDNESS_GAIN_DB) gain.gain_db = MAX_LOUDNESS_GAIN_DB;
    gain.too_quiet = linear_gain_db > MAX_LOUDNESS_GAIN_DB;
    gain.limit = measured.true_peak * amplitude_of(gain.gain_db) > gain.ceiling;
    return gain;
}

}  // namespace vistaloom
