// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "audio_handles.h"

namespace vistaloom {

// Reads the sound of one music file (MP3, WAV, MP4/M4A/MOV, AAC, Ogg, FLAC
// or WebM/Matroska, with any codec FFmpeg knows in them) and converts it to
// the engine's music format (audio_format.h).
//
// Damage is tolerated: a packet that fails to decode is skipped and the sound
// goes on with the next good one, so a damaged spot only loses itself. A read
// error ends the sound where it happens, like the end of the file.
class AudioDecoder {
public:
    // Throws EngineError naming the file when it cannot be opened, is no
    // audio container (a playlist, say), holds no sound stream, or has no
    // decoder here.
    explicit AudioDecoder(const std::string& path);

    // Goes to `seconds` on the file's own clock (its timestamps): by the
    // container's index to a little before it, then decoding, the samples
    // before it dropped by their timestamps, so that the sound starts there
    // to the sample. Call before decoding. A file that cannot seek is
    // decoded from its start, and dropped up to there alike.
    void seek_to(double seconds);

    // Decodes until new samples were appended to `out` (a FIFO in the music
    // format) or the sound has ended. Returns false once nothing more will come.
    // Throws EngineError only when the resampler cannot be set up or memory runs out.
    bool decode_more(AVAudioFifo& out);

private:
    void send_and_receive(const AVPacket* packet, AVAudioFifo& out);
    void convert(const AVFrame& frame, AVAudioFifo& out);
    int samples_before_start(const AVFrame& frame) const;
    void drain_resampler(AVAudioFifo& out);
    void configure_resampler(const AVFrame& frame, AVAudioFifo& out);
    void write_converted(const uint8_t* const* input, int input_samples, AVAudioFifo& out);

    std::string path_;
    InputContextPtr input_;
    CodecContextPtr decoder_;
    PacketPtr packet_;
    AvFramePtr decoded_;
    AvFramePtr converted_;
    ResamplerPtr resampler_;
    int stream_index_ = -1;
    // What the resampler was set up for; a change mid-stream rebuilds it.
    int resampler_format_ = -1;
    int resampler_rate_ = 0;
    ChannelLayout resampler_layout_;
    bool input_ended_ = false;
    bool ended_ = false;
    // Where seek_to asked the sound to start, until a frame reaches it.
    std::optional<double> start_seconds_;
};

}  // namespace vistaloom
