// SPDX-License-Identifier: GPL-2.0-or-later
#include "loudness_meter.h"

#include <algorithm>
#include <cmath>

#include <vistaloom/engine_error.h>
#include "audio_format.h"

namespace vistaloom {

void LoudnessMeter::StateDeleter::operator()(ebur128_state* state) const { ebur128_destroy(&state); }

LoudnessMeter::LoudnessMeter(Measures measures, const std::string& name)
    : state_(ebur128_init(MUSIC_CHANNELS, MUSIC_SAMPLE_RATE, EBUR128_MODE_I)), measures_(measures), name_(name) {
    // Silence before the first sample, for the filter's reach back.
    for (std::vector<float>& channel : around_) channel.assign(2 * InterSamplePeaks::REACH - 1, 0.0f);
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
        block.true_peak = block_peak(partial_.data() + used, LOUDNESS_BLOCK);
        true_peak_ = std::max(true_peak_, block.true_peak);
        blocks_.push_back(block);
    }
    partial_.erase(partial_.begin(), partial_.begin() + static_cast<std::ptrdiff_t>(used));
}

float LoudnessMeter::block_peak(const float* interleaved, std::size_t count) {
    // The peaks up to REACH samples before the block's end: the rest need
    // the next block, and come with it.
    constexpr std::size_t REACH = InterSamplePeaks::REACH;
    float peak = 0;
    for (int channel = 0; channel < MUSIC_CHANNELS; ++channel) {
        std::vector<float>& around = around_[static_cast<std::size_t>(channel)];
        for (std::size_t i = 0; i < count; ++i) around.push_back(interleaved[i * MUSIC_CHANNELS + static_cast<std::size_t>(channel)]);
        const std::size_t judged = around.size() - (2 * REACH - 1);
        peak = std::max(peak, between_.highest(around.data(), static_cast<int>(judged)));
        around.erase(around.begin(), around.end() - static_cast<std::ptrdiff_t>(2 * REACH - 1));
    }
    return peak;
}

void LoudnessMeter::add_interleaved(const float* frames, std::size_t count) {
    if (ebur128_add_frames_float(state_.get(), frames, count) != EBUR128_SUCCESS)
        throw EngineError(ErrorKind::out_of_memory, name_, "out of memory for the loudness meter");
}

MeasuredLoudness LoudnessMeter::measured() {
    MeasuredLoudness loudness;
    // A last block short of its length counts in the loudness and the peak.
    if (!partial_.empty()) {
        add_interleaved(partial_.data(), partial_.size() / MUSIC_CHANNELS);
        if (measures_ == Measures::loudness_and_true_peak)
            true_peak_ = std::max(true_peak_, block_peak(partial_.data(), partial_.size() / MUSIC_CHANNELS));
    }
    partial_.clear();
    if (measures_ == Measures::loudness_and_true_peak) {
        // The last samples, against the silence after them.
        const std::vector<float> silence(InterSamplePeaks::REACH * MUSIC_CHANNELS, 0.0f);
        true_peak_ = std::max(true_peak_, block_peak(silence.data(), InterSamplePeaks::REACH));
    }
    loudness.blocks = blocks_;
    if (ebur128_loudness_global(state_.get(), &loudness.integrated_lufs) != EBUR128_SUCCESS)
        loudness.integrated_lufs = -HUGE_VAL;
    loudness.true_peak = true_peak_;
    return loudness;
}

}  // namespace vistaloom
