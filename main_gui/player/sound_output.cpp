// SPDX-License-Identifier: GPL-2.0-or-later
#include "player/sound_output.h"

#include <algorithm>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <vistaloom/player_plan.h>

namespace vistaloom {
namespace {

constexpr int BYTES_PER_SAMPLE = PLAYER_CHANNELS * static_cast<int>(sizeof(std::int16_t));
// Long enough to ride out a busy interface thread, short enough that a
// pause or a scrub is heard at once. PulseAudio takes it as the whole
// latency: the stream's buffer and the device's.
constexpr int BUFFER_MS = 150;

QAudioFormat player_format() {
    QAudioFormat format;
    format.setSampleRate(PLAYER_SAMPLE_RATE);
    format.setChannelCount(PLAYER_CHANNELS);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

}  // namespace

std::unique_ptr<SoundOutput> SoundOutput::open_default() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    const QAudioFormat format = player_format();
    if (device.isNull() || !device.isFormatSupported(format)) return nullptr;
    auto sink = std::make_unique<QAudioSink>(device, format);
    sink->setBufferSize(static_cast<qsizetype>(PLAYER_SAMPLE_RATE) * BUFFER_MS / 1000 *
                        BYTES_PER_SAMPLE);
    return std::unique_ptr<SoundOutput>(new SoundOutput(std::move(sink)));
}

SoundOutput::SoundOutput(std::unique_ptr<QAudioSink> sink) : sink_(std::move(sink)) {}

SoundOutput::~SoundOutput() { stop(); }

void SoundOutput::restart() {
    sink_->stop();
    // Push mode: the sink hands out the device to write into.
    device_ = sink_->start();
}

void SoundOutput::suspend() { sink_->suspend(); }
void SoundOutput::resume() { sink_->resume(); }

void SoundOutput::stop() {
    sink_->stop();
    device_ = nullptr;
}

std::size_t SoundOutput::room() const {
    if (!device_) return 0;
    return static_cast<std::size_t>(std::max<qsizetype>(sink_->bytesFree(), 0)) / BYTES_PER_SAMPLE;
}

void SoundOutput::write(std::span<const std::int16_t> samples) {
    if (!device_ || samples.empty()) return;
    device_->write(reinterpret_cast<const char*>(samples.data()),
                   static_cast<qint64>(samples.size_bytes()));
}

std::int64_t SoundOutput::clock() const {
    // Qt's PulseAudio sink (the one Linux has) counts what the server has
    // read less the device's latency, and what is still buffered not at all:
    // the sound heard already. Taking the buffer off it again would show
    // each picture a buffer's length after its sound.
    return sink_->processedUSecs();
}

bool SoundOutput::failed() const {
    return sink_->error() == QAudio::OpenError || sink_->error() == QAudio::FatalError;
}

}  // namespace vistaloom
