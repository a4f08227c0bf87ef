// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>
#include <string>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavutil/frame.h>
}

#include <vistaloom/rgb_image.h>
#include "clip_colour.h"
#include "ffmpeg_ptr.h"

namespace vistaloom {

// The picture a clip's frames are made into.
struct ClipPicture {
    enum class Shape {
        within,  // the whole picture, as large as fits in width × height
        fill,    // covering width × height, the overhang cut off equally on both sides
        fit,     // the whole picture over a stretched, blurred copy filling width × height
    };
    Shape shape = Shape::within;
    int width = 0;
    int height = 0;
    friend bool operator==(const ClipPicture&, const ClipPicture&) = default;
};

// The filters (libavfilter's syntax) that make one decoded frame into the
// picture, or for `fit` its whole picture within the box: colours to BT.709
// RGB, the size, then the quarter turns of `rotation` (clockwise degrees:
// 0, 90, 180 or 270). The resize comes before the turn, on the smaller
// picture, with the box turned to match.
std::string clip_filters(const ClipColour& colour, int rotation, const ClipPicture& picture);

struct FilterGraphDeleter {
    void operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }
};
using FilterGraphPtr = std::unique_ptr<AVFilterGraph, FilterGraphDeleter>;

// The picture of frames of one size and pixel format: clip_filters, and
// for `fit` the backdrop around the whole picture (made from it at a
// reduced size).
class ClipFilterGraph {
public:
    // Throws EngineError naming `path` when the graph cannot be built.
    ClipFilterGraph(const std::string& path, const AVFrame& like, const ClipColour& colour, int rotation,
                    const ClipPicture& picture);

    // Whether frames like this one go through this graph.
    bool takes(const AVFrame& frame) const;
    // The frame's picture; the frame is used up. Throws EngineError naming
    // the path on failure.
    RgbImage convert(AvFramePtr frame);

private:
    std::string path_;
    ClipPicture picture_;
    int width_;
    int height_;
    int format_;
    std::int64_t next_pts_ = 0;
    FilterGraphPtr graph_;
    AVFilterContext* source_ = nullptr;  // owned by the graph
    AVFilterContext* sink_ = nullptr;    // owned by the graph
};

}  // namespace vistaloom
