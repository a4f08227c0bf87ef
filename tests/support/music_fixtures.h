// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

#include "muxed_stream.h"

// Small music files made inside the tests, and ways to read back the sound
// of a finished file, independent of the engine's own decoding.
namespace vistaloom::test_support {

// A 440 Hz sine of the given peak amplitude, same on every channel.
struct Tone {
    int sample_rate = 44100;
    int channels = 2;
    double seconds = 1.0;
    double amplitude = 0.5;
};

// The amplitude of one frequency in [from, to) seconds of `samples` at `rate`
// (a single-bin Fourier sum): which of several tones is heard, and how loud.
double tone_amplitude(const std::vector<float>& samples, int rate, double frequency, double from, double to);

// 16-bit PCM WAV written byte by byte. `announced_seconds` > seconds makes
// a header that promises more sound than the file holds (a cut-off file).
void write_wav(const std::string& path, const Tone& tone, double announced_seconds = 0);
// The same tone at another frequency, so that songs can be told apart.
void write_tone_wav(const std::string& path, const Tone& tone, double frequency);

// 16-bit PCM WAV holding one constant value on every sample (gains are read
// off sample by sample).
void write_constant_wav(const std::string& path, int sample_rate, double seconds, double value);

// Beat times `60 / bpm` seconds apart from `first` on, before `until`.
std::vector<double> steady_beats(double bpm, double first, double until);

// A click track: at each beat a short decaying burst (noise and a 1 kHz
// tone, gone within 50 ms) over silence, the same on every channel.
struct ClickTrack {
    int sample_rate = 44100;
    int channels = 2;
    double seconds = 30;
    std::vector<double> beats;
};
void write_click_wav(const std::string& path, const ClickTrack& track);

// 16-bit PCM WAV of white noise with the given peak amplitude.
void write_noise_wav(const std::string& path, int sample_rate, double seconds, double amplitude);

// A 32-bit float WAV of the tone whose middle tenth holds NaN, infinities
// and huge values, as a damaged float file can.
void write_poisoned_float_wav(const std::string& path, const Tone& tone);
void write_poisoned_float_wav(const std::string& path, const ClickTrack& track);

// Encodes the tone with the named libavcodec encoder into a container chosen
// by the file's extension (.mp3, .ogg, .m4a, .aac, .flac, .opus, .webm,
// .mov). Returns false when this FFmpeg lacks the encoder or it takes neither
// planar-float nor interleaved 16-bit input.
bool encode_tone(const std::string& path, const std::string& encoder, const Tone& tone);
// The same for a click track.
bool encode_clicks(const std::string& path, const std::string& encoder, const ClickTrack& track);

// Four minutes of 128 bpm clicks as a 44.1 kHz stereo MP3 (LAME through
// libavcodec), made once and kept in the temporary folder; empty when this
// FFmpeg has no MP3 encoder. The benchmarks' song.
std::string four_minute_click_mp3();

// An HLS playlist of one segment of `seconds` whole seconds: a file that
// names another file to read. FFmpeg's own HLS reader takes MP3 segments
// (and refuses WAV ones).
std::string hls_playlist(const std::string& segment, int seconds);

// Overwrites `length` bytes at `fraction` of the file with junk.
void damage_file(const std::string& path, double fraction, std::size_t length);

// Writes an MP4 holding only `stream`, driving it the way the video writer
// does: encode_until after each 1/24 s frame, then finish.
void mux_alone(const std::string& path, vistaloom::MuxedStream& stream, double video_seconds);

// The first audio stream of a file decoded back to float samples.
struct Sound {
    int sample_rate = 0;
    int channels = 0;
    int audio_streams = 0;
    double stream_seconds = 0;             // as the container states it
    std::vector<std::vector<float>> samples;  // per channel
    double seconds() const {
        return samples.empty() ? 0.0 : static_cast<double>(samples[0].size()) / sample_rate;
    }
    // Root mean square of one channel over [from, to) seconds.
    double rms(int channel, double from, double to) const;
    // The amplitude of one frequency in the first channel over [from, to)
    // seconds.
    double tone_level(double frequency, double from, double to) const;
};
Sound decode_sound(const std::string& path);

}  // namespace vistaloom::test_support
