// SPDX-License-Identifier: GPL-2.0-or-later
#include "music_track.h"

#include <algorithm>
#include <cmath>

#include <vistaloom/engine_error.h>
#include "audio_format.h"
#include "music_samples.h"

namespace vistaloom {

MusicTrack::MusicTrack(const std::string& path, double start_sec)
    : path_(path), decoder_(path), pending_(make_music_fifo(path, MUSIC_SAMPLE_RATE)) {
    decode_first(start_sec);
}

MusicTrack::MusicTrack(const std::string& path, SoughtStart start)
    : path_(path), decoder_(path), pending_(make_music_fifo(path, MUSIC_SAMPLE_RATE)) {
    decoder_.seek_to(start.seconds);
    decode_first(0);
}

void MusicTrack::decode_first(double start_sec) {
    SkippedStart start(start_sec);
    bool more = true;
    while (!start.done() && more) {
        more = decoder_.decode_more(*pending_);
        start.drop(*pending_);
    }
    // A file that opens but yields no sound (all of it damaged, or no audio
    // frames at all) is refused here rather than giving an empty track.
    if (more && av_audio_fifo_size(pending_.get()) == 0) decoder_.decode_more(*pending_);
    decoded_ = av_audio_fifo_size(pending_.get());
    if (decoded_ == 0)
        throw EngineError(ErrorKind::music_unusable, path_,
                          "no sound could be decoded from the music file");
}

void MusicTrack::cut(double end_sec) { limit_ = std::min(limit_, samples_in(end_sec)); }

void MusicTrack::apply(const MusicFades& fades) {
    fade_in_samples_ = samples_in(fades.in_sec);
    fade_out_samples_ = samples_in(fades.out_sec);
}

void MusicTrack::decode_until(std::int64_t wanted) {
    while (!end_known() && decoded_ < wanted) {
        const int before = av_audio_fifo_size(pending_.get());
        bool more = false;
        try {
            more = decoder_.decode_more(*pending_);
        } catch (const std::exception&) {
            // Decoding runs while the video is written: a failure here ends
            // the music at this point instead of failing the video.
            more = false;
        }
        decoded_ += av_audio_fifo_size(pending_.get()) - before;
        if (!more) source_ended_ = true;
    }
}

int MusicTrack::read(uint8_t** planes, int max_samples) {
    if (max_samples <= 0) return 0;
    // Decoding a fade-out length ahead tells whether the end falls within
    // reach of the samples handed out now.
    decode_until(emitted_ + max_samples + fade_out_samples_);
    std::int64_t available = decoded_ - emitted_;
    if (end_known()) available = std::min(available, limit_ - emitted_);
    const int count = static_cast<int>(std::min<std::int64_t>(max_samples, available));
    if (count <= 0) return 0;

    if (av_audio_fifo_read(pending_.get(), reinterpret_cast<void**>(planes), count) < count)
        throw EngineError(ErrorKind::internal, path_, "the decoded music could not be read back");
    shape(planes, count);
    emitted_ += count;
    return count;
}

void MusicTrack::shape(uint8_t** planes, int count) const {
    const bool fade_out = fade_out_samples_ > 0 && end_known();
    const std::int64_t end = std::min(limit_, decoded_);
    for (int j = 0; j < count; ++j) {
        const std::int64_t position = emitted_ + j;
        double gain = 1.0;
        if (position < fade_in_samples_)
            gain *= static_cast<double>(position) / static_cast<double>(fade_in_samples_);
        if (fade_out && end - position < fade_out_samples_)
            gain *= static_cast<double>(end - position) / static_cast<double>(fade_out_samples_);
        for (int channel = 0; channel < MUSIC_CHANNELS; ++channel) {
            float& sample = reinterpret_cast<float*>(planes[channel])[j];
            const float clean = clean_sample(sample);
            sample = gain == 1.0 ? clean : static_cast<float>(clean * gain);
        }
    }
}

}  // namespace vistaloom
