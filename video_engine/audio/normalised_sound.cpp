// SPDX-License-Identifier: GPL-2.0-or-later
#include "normalised_sound.h"

#include <algorithm>

#include "audio_format.h"

namespace vistaloom {
namespace {

// Measures the loudness of a sound's leading samples, and separately plays a sound through a fixed
// gain and an optional limiter. Playback runs on demand: read() asks fill() for enough samples,
// fill() pulls blocks of CHUNK from the source, scales them in scratch_ and appends them to
// ready_, directly or through the limiter. read() then copies out from ready_from_ onwards and
// meters what it passes on. Reads are sequential, as the queue, the limiter and the counters all
// carry state from one call to the next.
constexpr int CHUNK = 4096;

}  // namespace

MeasuredLoudness measure_sound(SoundSource& sound, std::int64_t samples) {
    LoudnessMeter meter(LoudnessMeter::Measures::loudness_and_true_peak, sound.name());
    std::array<std::array<float, CHUNK>, MUSIC_CHANNELS> planes{};
    std::uint8_t* pointers[MUSIC_CHANNELS] = {reinterpret_cast<std::uint8_t*>(planes[0].data()),
                                              reinterpret_cast<std::uint8_t*>(planes[1].data())};
    const float* measured[MUSIC_CHANNELS] = {planes[0].data(), planes[1].data()};
    for (std::int64_t read = 0; read < samples;) {
        // The last request is trimmed so nothing past `samples` is measured: 10000 samples are
        // read as 4096, 4096 and 1808.
        const int wanted = static_cast<int>(std::min<std::int64_t>(CHUNK, samples - read));
        const int count = sound.read(pointers, wanted);
        meter.add(measured, count);
        read += count;
        // A short read is the end of the sound. Without this exit, a source that keeps returning 0
        // would hold the loop forever.
        if (count < wanted) break;
    }
    return meter.measured();
}

// The name is taken from sound_, not from the parameter, which has been moved from by then; this
// relies on sound_ being declared before meter_.
NormalisedSound::NormalisedSound(std::unique_ptr<SoundSource> sound, const LoudnessGain& gain,
                                 std::int64_t samples, std::function<void(const MeasuredLoudness&)> written)
    : sound_(std::move(sound)),
      gain_(static_cast<float>(amplitude_of(gain.gain_db))),
      samples_(samples),
      written_(std::move(written)),
      meter_(LoudnessMeter::Measures::loudness, sound_->name()) {
    if (gain.limit) limiter_.emplace(gain.ceiling);
    for (std::vector<float>& channel : scratch_) channel.resize(CHUNK);
}

void NormalisedSound::fill(int wanted) {
    // One block may not be enough, since the limiter holds back its first LATENCY samples.
    while (!ended_ && ready_[0].size() - ready_from_ < static_cast<std::size_t>(wanted)) {
        std::uint8_t* pointers[MUSIC_CHANNELS] = {reinterpret_cast<std::uint8_t*>(scratch_[0].data()),
                                                  reinterpret_cast<std::uint8_t*>(scratch_[1].data())};
        const int count = sound_->read(pointers, CHUNK);
        for (std::vector<float>& channel : scratch_)
            std::transform(channel.begin(), channel.begin() + count, channel.begin(),
                           [this](float sample) { return sample * gain_; });
        if (limiter_) {
            const float* limited[MUSIC_CHANNELS] = {scratch_[0].data(), scratch_[1].data()};
            limiter_->push(limited, count, ready_);
        } else {
            for (int channel = 0; channel < MUSIC_CHANNELS; ++channel)
                ready_[channel].insert(ready_[channel].end(), scratch_[channel].begin(),
                                       scratch_[channel].begin() + count);
        }
        if (count < CHUNK) {
            ended_ = true;
            // Flushing must follow the last push: it releases the LATENCY samples still held, so
            // as many samples leave as came in.
            if (limiter_) limiter_->flush(ready_);
        }
    }
}

int NormalisedSound::read(std::uint8_t** planes, int max_samples) {
    if (max_samples <= 0) return 0;
    // What was handed out goes, once it would be most of what is kept.
    if (ready_from_ > static_cast<std::size_t>(4 * CHUNK)) {
        for (std::vector<float>& channel : ready_)
            channel.erase(channel.begin(), channel.begin() + static_cast<std::ptrdiff_t>(ready_from_));
        ready_from_ = 0;
    }
    fill(max_samples);
    const int count =
        static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(max_samples), ready_[0].size() - ready_from_));
    // Taken only after fill(), whose appends may reallocate the vectors.
    const float* out[MUSIC_CHANNELS] = {ready_[0].data() + ready_from_, ready_[1].data() + ready_from_};
    for (int channel = 0; channel < MUSIC_CHANNELS; ++channel) {
        auto* samples = reinterpret_cast<float*>(planes[channel]);
        // Full scale at most, as every sound the encoder takes.
        std::transform(out[channel], out[channel] + count, samples,
                       [](float sample) { return std::clamp(sample, -1.0f, 1.0f); });
    }
    // Only samples before samples_ are metered: with samples_ at 10000, emitted_ at 9000 and count
    // 1500, the meter gets 1000. Past the limit the clamp gives 0.
    const auto heard = static_cast<int>(std::clamp<std::int64_t>(samples_ - emitted_, 0, count));
    meter_.add(out, heard);
    ready_from_ += static_cast<std::size_t>(count);
    emitted_ += count;
    // A short read also reports, for a sound that ends before samples_.
    if (!told_ && (emitted_ >= samples_ || count < max_samples)) {
        told_ = true;
        if (written_) written_(meter_.measured());
    }
    return count;
}

}  // namespace vistaloom
