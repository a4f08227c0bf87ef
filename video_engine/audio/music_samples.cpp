// SPDX-License-Identifier: GPL-2.0-or-later
#include "music_samples.h"

#include <algorithm>
#include <cmath>

#include <vistaloom/engine_error.h>
#include "audio_format.h"

namespace vistaloom {

std::int64_t samples_before(double seconds) {
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(seconds * MUSIC_SAMPLE_RATE + 1e-6)));
}

std::int64_t sample_at(double seconds) { return std::llround(seconds * MUSIC_SAMPLE_RATE); }

std::int64_t samples_in(double seconds) { return std::max<std::int64_t>(0, sample_at(seconds)); }

SkippedStart::SkippedStart(double start_sec)
    : left_(std::llround(std::max(0.0, start_sec) * MUSIC_SAMPLE_RATE)) {}

void SkippedStart::drop(AVAudioFifo& fifo) {
    if (left_ == 0) return;
    const int dropped = static_cast<int>(std::min<std::int64_t>(left_, av_audio_fifo_size(&fifo)));
    av_audio_fifo_drain(&fifo, dropped);
    left_ -= dropped;
}

AudioFifoPtr make_music_fifo(const std::string& path, int capacity) {
    AudioFifoPtr fifo(av_audio_fifo_alloc(MUSIC_SAMPLE_FORMAT, MUSIC_CHANNELS, capacity));
    if (!fifo) throw EngineError(ErrorKind::out_of_memory, path, "out of memory for the music");
    return fifo;
}

}  // namespace vistaloom
