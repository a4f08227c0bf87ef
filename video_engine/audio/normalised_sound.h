// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "loudness_gain.h"
#include "loudness_meter.h"
#include "sound_source.h"
#include "true_peak_limiter.h"

namespace vistaloom {

// The first of the two passes: the loudness of the first `samples` of
// `sound`, read to there (or to its end), with its true peak.
MeasuredLoudness measure_sound(SoundSource& sound, std::int64_t samples);

// The second: a sound with the gain applied and, where the gain asks for
// it, the true-peak limiter over it, handed out sample for sample as it
// came (the limiter's delay made up inside). What it hands out is measured
// again; once `samples` have gone out (or the sound has ended), `written`
// is told that loudness, once.
class NormalisedSound final : public SoundSource {
public:
    NormalisedSound(std::unique_ptr<SoundSource> sound, const LoudnessGain& gain, std::int64_t samples,
                    std::function<void(const MeasuredLoudness&)> written);

    const std::string& name() const override { return sound_->name(); }
    int read(std::uint8_t** planes, int max_samples) override;

private:
    void fill(int wanted);

    std::unique_ptr<SoundSource> sound_;
    float gain_;
    std::optional<TruePeakLimiter> limiter_;
    std::int64_t samples_;
    std::function<void(const MeasuredLoudness&)> written_;
    LoudnessMeter meter_;
    TruePeakLimiter::Planes ready_;  // gained and limited, not yet handed out
    std::size_t ready_from_ = 0;
    TruePeakLimiter::Planes scratch_;
    bool ended_ = false;
    std::int64_t emitted_ = 0;
    bool told_ = false;
};

}  // namespace vistaloom
