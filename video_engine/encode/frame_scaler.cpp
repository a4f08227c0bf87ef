// SPDX-License-Identifier: GPL-2.0-or-later
#include "frame_scaler.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <vistaloom/engine_error.h>
#include "ffmpeg_error.h"

namespace vistaloom {

void FrameScaler::ContextDeleter::operator()(SwsContext* context) const { sws_freeContext(context); }

FrameScaler::FrameScaler(CanvasSize from, CanvasSize to, std::string shown_name)
    : from_(from), shown_name_(std::move(shown_name)), full_(av_frame_alloc()) {
    if (!full_) {
        throw_ffmpeg_error(ErrorKind::out_of_memory, shown_name_, "cannot allocate a video frame",
                           AVERROR(ENOMEM));
    }
    full_->format = AV_PIX_FMT_YUV420P;
    full_->width = from.width;
    full_->height = from.height;
    const int buffer = av_frame_get_buffer(full_.get(), 0);
    if (buffer < 0) {
        throw_ffmpeg_error(ErrorKind::out_of_memory, shown_name_, "cannot allocate a video frame", buffer);
    }
    context_.reset(sws_getContext(from.width, from.height, AV_PIX_FMT_YUV420P, to.width, to.height,
                                  AV_PIX_FMT_YUV420P, SWS_AREA, nullptr, nullptr, nullptr));
    if (!context_) {
        throw EngineError(ErrorKind::internal, shown_name_,
                          "cannot scale a picture of " + std::to_string(from.width) + " x " +
                              std::to_string(from.height) + " pixels to " +
                              std::to_string(to.width) + " x " + std::to_string(to.height));
    }
}

FrameScaler::~FrameScaler() = default;

Yuv420Planes FrameScaler::full_size() const {
    return {full_->data[0],     full_->data[1],     full_->data[2],
            full_->linesize[0], full_->linesize[1], full_->linesize[2]};
}

void FrameScaler::scale_into(AVFrame& picture) const {
    const int rows = sws_scale(context_.get(), full_->data, full_->linesize, 0, from_.height,
                               picture.data, picture.linesize);
    if (rows < 0) throw_ffmpeg_error(ErrorKind::internal, shown_name_, "cannot scale a frame", rows);
}

}  // namespace vistaloom
