// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class QAudioSink;
class QIODevice;

namespace vistaloom {

// The player's sound: 16-bit stereo at the player's rate, pushed into a
// QAudioSink whose buffer holds about 150 ms, and the clock that sound
// keeps. Made only where there is an output device.
class SoundOutput {
public:
    // The system's default output, or null when there is none (a machine
    // without sound, or a format it cannot play).
    static std::unique_ptr<SoundOutput> open_default();
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Starts anew with an empty buffer; the clock restarts at 0.
    void restart();
    void suspend();
    void resume();
    void stop();
    // Room in the buffer, in samples per channel.
    std::size_t room() const;
    // `samples`: interleaved stereo.
    void write(std::span<const std::int16_t> samples);
    // Microseconds of sound heard since restart(): what the device has
    // played, never what still waits in the buffer.
    std::int64_t clock() const;
    // Whether the device has failed since it was opened.
    bool failed() const;

private:
    explicit SoundOutput(std::unique_ptr<QAudioSink> sink);

    std::unique_ptr<QAudioSink> sink_;
    QIODevice* device_ = nullptr;  // the sink's, valid while started
};

}  // namespace vistaloom
