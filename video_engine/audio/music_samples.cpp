// SPDX-License-Identifier: GPL-2.0-or-later
#include "music_samples.h"

#include <vistaloom/engine_error.h>
#include "audio_format.h"

namespace vistaloom {

AudioFifoPtr make_music_fifo(const std::string& path, int capacity) {
    AudioFifoPtr fifo(av_audio_fifo_alloc(MUSIC_SAMPLE_FORMAT, MUSIC_CHANNELS, capacity));
    if (!fifo) throw EngineError(ErrorKind::out_of_memory, path, "out of memory for the music");
    return fifo;
}

}  // namespace vistaloom
