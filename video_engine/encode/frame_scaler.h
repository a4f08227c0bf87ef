// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>
#include <string>

#include <vistaloom/canvas.h>
#include "ffmpeg_ptr.h"
#include "yuv420_planes.h"

struct SwsContext;

namespace vistaloom {

// Scales whole 4:2:0 pictures from one size to another (area averaging), for a
// destination whose picture is smaller than the canvas. Frames are turned
// into planes at their own size first, then scaled plane by plane: far
// cheaper than scaling packed RGB.
class FrameScaler {
public:
    FrameScaler(CanvasSize from, CanvasSize to, std::string shown_name);
    ~FrameScaler();
    FrameScaler(const FrameScaler&) = delete;
    FrameScaler& operator=(const FrameScaler&) = delete;

    CanvasSize from() const { return from_; }
    // Where the full-size picture is to be written.
    Yuv420Planes full_size() const;
    // The full-size picture scaled into `picture`, a 4:2:0 frame of the
    // target size.
    void scale_into(AVFrame& picture) const;

private:
    struct ContextDeleter {
        void operator()(SwsContext* context) const;
    };

    CanvasSize from_;
    std::string shown_name_;
    AvFramePtr full_;
    std::unique_ptr<SwsContext, ContextDeleter> context_;
};

}  // namespace vistaloom
