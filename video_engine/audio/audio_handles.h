// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include "ffmpeg_ptr.h"

// Owning handles for the FFmpeg objects only the music track uses, beside
// the general ones of ffmpeg_ptr.h.
namespace vistaloom {

struct ResamplerDeleter {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
struct AudioFifoDeleter {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerDeleter>;
using AudioFifoPtr = std::unique_ptr<AVAudioFifo, AudioFifoDeleter>;

// An owned AVChannelLayout (a custom layout holds an allocated map).
class ChannelLayout {
public:
    ChannelLayout() = default;
    ChannelLayout(ChannelLayout&& other) noexcept : layout_(other.layout_) { other.layout_ = {}; }
    ChannelLayout& operator=(ChannelLayout&& other) noexcept {
        if (this != &other) {
            av_channel_layout_uninit(&layout_);
            layout_ = other.layout_;
            other.layout_ = {};
        }
        return *this;
    }
    ChannelLayout(const ChannelLayout&) = delete;
    ChannelLayout& operator=(const ChannelLayout&) = delete;
    ~ChannelLayout() { av_channel_layout_uninit(&layout_); }

    // Returns a negative FFmpeg error code when the copy fails.
    int assign(const AVChannelLayout& from) { return av_channel_layout_copy(&layout_, &from); }
    const AVChannelLayout& get() const { return layout_; }

private:
    AVChannelLayout layout_{};
};

}  // namespace vistaloom
