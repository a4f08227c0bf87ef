// SPDX-License-Identifier: GPL-2.0-or-later
#include "loudness_meter.h"

#include <algorithm>
#include <cmath>

#include <vistaloom/engine_error.h>
#include "audio_format.h"

namespace vistaloom {

void LoudnessMeter::StateDeleter::operator()(ebur128_state* state) const { ebur128_destroy(&state); }

LoudnessMeter::LoudnessMeter(Measures measures, const std::string& name)
    : state_(ebur128_init(MUSIC_CHANNELS, MUSIC_SAMPLE_RATE,
                          measures == Measures::loudness_and_true_peak ? EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK
                                                                       : EBUR128_MODE_I)),
      measures_(measures),
      name_(name) {
    if (!state_) throw EngineError(ErrorKind::out_of_memory, name_, "out of memory for the loudness meter");
}

LoudnessMeter::~LoudnessMeter() = default;

void LoudnessMeter::add(const float* const* planes, int count) {
    if (count <= 0) return;
    interleaved_.resize(static_cast<std::size_t>(count) * MUSIC_CHANNELS);
    for (int i = 0; i < count; ++i) {
        for (int channel = 0; channel < MUSIC_CHANNELS; ++channel)
            interleaved_[static_cast<std::size_t>(i * MUSIC_CHANNELS + channel)] = planes[channel][i];
    }
    if (measures_ == Measures::loudness) {
        add_interleaved(interleaved_.data(), static_cast<std::size_t>(count));
        return;
    }
    // Whole blocks, each told apart.
    partial_.insert(partial_.end(), interleaved_.begin(), interleaved_.end());
    constexpr std::size_t BLOCK_VALUES = LOUDNESS_BLOCK * MUSIC_CHANNELS;
    std::size_t used = 0;
    for (; partial_.size() - used >= BLOCK_VALUES; used += BLOCK_VALUES) {
        add_interleaved(partial_.data() + used, LOUDNESS_BLOCK);
        MeasuredLoudness::Block block;
        double lufs = -HUGE_VAL;
        if (ebur128_loudness_window(state_.get(), LOUDNESS_BLOCK * 1000 / MUSIC_SAMPLE_RATE, &lufs) ==
                EBUR128_SUCCESS && std::isfinite(lufs))
            block.energy = static_cast<float>(std::pow(10.0, (lufs + 0.691) / 10));
        for (unsigned channel = 0; channel < MUSIC_CHANNELS; ++channel) {
            double peak = 0;
            if (ebur128_prev_true_peak(state_.get(), channel, &peak) == EBUR128_SUCCESS)
                block.true_peak = std::max(block.true_peak, static_cast<float>(peak));
        }
        blocks_.push_back(block);
    }
    partial_.erase(partial_.begin(), partial_.begin() + static_cast<std::ptrdiff_t>(used));
}

void LoudnessMeter::add_interleaved(const float* frames, std::size_t count) {
    if (ebur128_add_frames_float(state_.get(), frames, count) != EBUR128_SUCCESS)
        throw EngineError(ErrorKind::out_of_memory, name_, "out of memory for the loudness meter");
}

MeasuredLoudness LoudnessMeter::measured() {
    MeasuredLoudness loudness;
    // A last block short of its length counts in the loudness alone.
    if (!partial_.empty()) add_interleaved(partial_.data(), partial_.size() / MUSIC_CHANNELS);
    partial_.clear();
    loudness.blocks = blocks_;
    if (ebur128_loudness_global(state_.get(), &loudness.integrated_lufs) != EBUR128_SUCCESS)
        loudness.integrated_lufs = -HUGE_VAL;
    if (measures_ == Measures::loudness_and_true_peak) {
        for (unsigned channel = 0; channel < MUSIC_CHANNELS; ++channel) {
            double peak = 0;
            if (ebur128_true_peak(state_.get(), channel, &peak) == EBUR128_SUCCESS)
                loudness.true_peak = std::max(loudness.true_peak, peak);
        }
    }
    return loudness;
}

}  // namespace vistaloom
