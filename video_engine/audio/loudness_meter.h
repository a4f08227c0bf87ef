// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <ebur128.h>

#include "audio_format.h"
#include "inter_sample_peaks.h"

namespace vistaloom {

// How loud a sound is, as broadcasters and the streaming platforms measure
// it: ITU-R BS.1770's integrated loudness over the whole, gated as EBU R128
// gates it (LUFS; -infinity when all of it is below the gate), and its true
// peak, the highest level between the samples too (as a linear amplitude; 1
// is full scale).
struct MeasuredLoudness {
    double integrated_lufs = 0;
    double true_peak = 0;
    // With the true peak, the sound in blocks of LOUDNESS_BLOCK samples:
    // each block's weighted mean square (as BS.1770 sums it) and its true
    // peak, from which what a limiter would take off is foreseen.
    struct Block {
        float energy = 0;
        float true_peak = 0;
    };
    std::vector<Block> blocks;
};

// 10 ms.
inline constexpr int LOUDNESS_BLOCK = 480;

// A BS.1770 meter over sound in the music format (48 kHz stereo, planar
// float), fed block by block: the loudness by libebur128, a meter of its
// own that broadcast and music tools keep, rather than one more written
// here; the true peak on the sound oversampled four times by the filter the
// limiter holds its peaks with (InterSamplePeaks), block by block, so that
// what is measured and what is held agree.
class LoudnessMeter {
public:
    enum class Measures { loudness, loudness_and_true_peak };
    // Throws EngineError (out_of_memory) naming `name` when the meter cannot
    // be set up.
    LoudnessMeter(Measures measures, const std::string& name);
    ~LoudnessMeter();
    LoudnessMeter(const LoudnessMeter&) = delete;
    LoudnessMeter& operator=(const LoudnessMeter&) = delete;

    // Adds `count` samples of each of the music format's channels.
    void add(const float* const* planes, int count);
    // What has been added so far (a last block short of its length then
    // counts in the loudness alone); true_peak and blocks stay empty unless
    // measured.
    MeasuredLoudness measured();

private:
    struct StateDeleter {
        void operator()(ebur128_state* state) const;
    };
    std::unique_ptr<ebur128_state, StateDeleter> state_;
    void add_interleaved(const float* frames, std::size_t count);

    Measures measures_;
    std::string name_;
    std::vector<float> interleaved_;
    std::vector<MeasuredLoudness::Block> blocks_;
    std::vector<float> partial_;  // interleaved samples of a block not yet whole
    InterSamplePeaks between_;
    // Per channel: the last samples of the block before, then this block's.
    std::array<std::vector<float>, MUSIC_CHANNELS> around_;
    float true_peak_ = 0;
    float block_peak(const float* interleaved, std::size_t count);
};

}  // namespace vistaloom
