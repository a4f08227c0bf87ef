// SPDX-License-Identifier: GPL-2.0-or-later
#include "music_rhythm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <vistaloom/engine_error.h>
#include "audio_decoder.h"
#include "audio_format.h"
#include "audio_handles.h"
#include "cancel_check.h"
#include "music_samples.h"
#include "bar_finder.h"
#include "onset_curve.h"
#include "spectral_flux.h"
#include "triple_meter.h"

namespace vistaloom {
namespace {

static_assert(MUSIC_SAMPLE_RATE % ONSET_RATE == 0, "the analysis rate divides the music rate");
constexpr int DECIMATION = MUSIC_SAMPLE_RATE / ONSET_RATE;
constexpr int CHUNK = 4096;

// Turns music-format samples into mono at ONSET_RATE by averaging both
// channels over each group of DECIMATION samples; groups run on across calls.
class MonoDecimator {
public:
    void add(const float* left, const float* right, int count, std::vector<float>& out) {
        for (int i = 0; i < count; ++i) {
            sum_ += clean_sample(left[i]) + clean_sample(right[i]);
            if (++filled_ == DECIMATION) {
                out.push_back(sum_ / (2 * DECIMATION));
                sum_ = 0;
                filled_ = 0;
            }
        }
    }

private:
    float sum_ = 0;
    int filled_ = 0;
};

}  // namespace

MusicRhythm analyse_music(const std::string& path, double limit_sec, bool with_beats,
                          const std::atomic<bool>* cancel, double start_sec) {
    AudioDecoder decoder(path);
    AudioFifoPtr fifo = make_music_fifo(path, CHUNK);
    const auto limit = static_cast<std::int64_t>(std::ceil(std::max(0.0, limit_sec) * MUSIC_SAMPLE_RATE));

    OnsetCurve onsets;
    SpectralFlux flux;
    MonoDecimator mono;
    std::vector<float> left(CHUNK), right(CHUNK), reduced;
    std::int64_t decoded = 0;
    SkippedStart start(start_sec);
    // One sample past the limit tells that the music goes on.
    while (decoded <= limit) {
        check_cancel(cancel);
        bool more = false;
        try {
            more = decoder.decode_more(*fifo);
        } catch (const EngineError&) {
            // As under the video: a failure once sound has come ends it there.
            if (decoded == 0 && av_audio_fifo_size(fifo.get()) == 0) throw;
        }
        start.drop(*fifo);
        while (av_audio_fifo_size(fifo.get()) > 0 && decoded <= limit) {
            void* planes[MUSIC_CHANNELS] = {left.data(), right.data()};
            const int count = av_audio_fifo_read(fifo.get(), planes, CHUNK);
            if (count <= 0)
                throw EngineError(ErrorKind::internal, path, "the decoded music could not be read back");
            if (with_beats) {
                const auto within = static_cast<int>(std::clamp<std::int64_t>(limit - decoded, 0, count));
                reduced.clear();
                mono.add(left.data(), right.data(), within, reduced);
                onsets.add(reduced);
                flux.add(reduced);
            }
            decoded += count;
        }
        if (!more) break;
    }
    if (decoded == 0)
        throw EngineError(ErrorKind::music_unusable, path, "no sound could be decoded from the music file");

    MusicRhythm rhythm;
    rhythm.longer = decoded > limit;
    rhythm.seconds = static_cast<double>(std::min(decoded, limit)) / MUSIC_SAMPLE_RATE;
    if (with_beats) {
        rhythm.beats = track_beats(onsets.values(), flux.values());
        if (!mend_half_bar_beats(rhythm.beats, flux)) find_bars(rhythm.beats, flux);
        rhythm.blocks = song_blocks(flux);
    }
    return rhythm;
}

}  // namespace vistaloom
