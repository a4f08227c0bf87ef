// SPDX-License-Identifier: GPL-2.0-or-later
#include "clip_filter_graph.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

#include <vistaloom/engine_error.h>
#include "ffmpeg_error.h"
#include "ffmpeg_ptr.h"

namespace vistaloom {
namespace {

// The blur behind a fitted clip is made on an eighth-size copy, with a
// standard deviation of 20 pixels of the canvas as behind a photo, and
// enlarged bilinearly: smooth as it is, it looks the same, at a tenth of
// the cost of blurring at full size.
constexpr int BACKDROP_REDUCTION = 8;
constexpr double BACKDROP_SIGMA = 20.0 / BACKDROP_REDUCTION;

std::string turn_filters(int rotation) {
    switch (rotation) {
        case 90: return ",transpose=clock";
        case 180: return ",hflip,vflip";
        case 270: return ",transpose=cclock";
        default: return "";
    }
}

struct FilterInOutDeleter {
    void operator()(AVFilterInOut* inout) const { avfilter_inout_free(&inout); }
};
using FilterInOutPtr = std::unique_ptr<AVFilterInOut, FilterInOutDeleter>;

}  // namespace

std::string clip_filters(const ClipColour& colour, int rotation, const ClipPicture& picture) {
    const int w = picture.width;
    const int h = picture.height;
    const bool sideways = rotation == 90 || rotation == 270;
    const std::string box_w = std::to_string(sideways ? h : w);
    const std::string box_h = std::to_string(sideways ? w : h);
    const bool fill = picture.shape == ClipPicture::Shape::fill;
    const std::string sized = "w=" + box_w + ":h=" + box_h +
                              ":force_original_aspect_ratio=" + (fill ? "increase" : "decrease");
    // Fitting composes in planar RGB, which the overlay takes as it is.
    const bool fit = picture.shape == ClipPicture::Shape::fit;
    std::string chain = colour_filters(colour, sized, fit ? "gbrp" : "rgb24");
    if (fill) chain += ",crop=" + box_w + ":" + box_h;
    chain += turn_filters(rotation);
    if (!fit) return chain;
    const std::string W = std::to_string(w);
    const std::string H = std::to_string(h);
    return chain + ",split[fore][back];[back]scale=" + std::to_string(std::max(1, w / BACKDROP_REDUCTION)) +
           ":" + std::to_string(std::max(1, h / BACKDROP_REDUCTION)) +
           ":flags=fast_bilinear,gblur=sigma=" + std::to_string(BACKDROP_SIGMA) + ",scale=" + W + ":" + H +
           ":flags=fast_bilinear[backdrop];[backdrop][fore]overlay=x=(W-w)/2:y=(H-h)/2:format=gbrp,format=rgb24";
}

ClipFilterGraph::ClipFilterGraph(const std::string& path, const AVFrame& like,
                                 const std::string& filters)
    : path_(path), width_(like.width), height_(like.height), format_(like.format),
      graph_(avfilter_graph_alloc()) {
    if (!graph_) throw EngineError(ErrorKind::out_of_memory, path_, "out of memory for the clip's filters");
    const std::string source_args = "video_size=" + std::to_string(width_) + "x" +
                                    std::to_string(height_) + ":pix_fmt=" + std::to_string(format_) +
                                    ":time_base=1/1:pixel_aspect=1/1";
    const auto fail = [&](const char* what, int code) {
        throw_ffmpeg_error(ErrorKind::image_undecodable, path_, what, code);
    };
    if (int code = avfilter_graph_create_filter(&source_, avfilter_get_by_name("buffer"), "in",
                                                source_args.c_str(), nullptr, graph_.get());
        code < 0)
        fail("cannot set up the clip's filters", code);
    if (int code = avfilter_graph_create_filter(&sink_, avfilter_get_by_name("buffersink"), "out",
                                                nullptr, nullptr, graph_.get());
        code < 0)
        fail("cannot set up the clip's filters", code);

    FilterInOutPtr outputs(avfilter_inout_alloc());
    FilterInOutPtr inputs(avfilter_inout_alloc());
    if (!outputs || !inputs)
        throw EngineError(ErrorKind::out_of_memory, path_, "out of memory for the clip's filters");
    outputs->name = av_strdup("in");
    outputs->filter_ctx = source_;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = sink_;
    AVFilterInOut* raw_inputs = inputs.release();
    AVFilterInOut* raw_outputs = outputs.release();
    const int parsed = avfilter_graph_parse_ptr(graph_.get(), filters.c_str(), &raw_inputs,
                                                &raw_outputs, nullptr);
    inputs.reset(raw_inputs);
    outputs.reset(raw_outputs);
    if (parsed < 0) fail("cannot set up the clip's filters", parsed);
    if (int code = avfilter_graph_config(graph_.get(), nullptr); code < 0)
        fail("cannot set up the clip's filters", code);
}

bool ClipFilterGraph::takes(const AVFrame& frame) const {
    return frame.width == width_ && frame.height == height_ && frame.format == format_;
}

RgbImage ClipFilterGraph::convert(const AVFrame& frame) {
    AvFramePtr in(av_frame_clone(&frame));
    AvFramePtr out(av_frame_alloc());
    if (!in || !out) throw EngineError(ErrorKind::out_of_memory, path_, "out of memory for the clip");
    // The graph sees one frame a second, whatever the clip's timing.
    in->pts = next_pts_++;
    if (int code = av_buffersrc_add_frame(source_, in.get()); code < 0)
        throw_ffmpeg_error(ErrorKind::image_undecodable, path_, "cannot convert the clip's picture", code);
    if (int code = av_buffersink_get_frame(sink_, out.get()); code < 0)
        throw_ffmpeg_error(ErrorKind::image_undecodable, path_, "cannot convert the clip's picture", code);
    if (out->format != AV_PIX_FMT_RGB24)
        throw EngineError(ErrorKind::internal, path_, "the clip's filters gave no RGB picture");
    RgbImage picture(out->width, out->height);
    for (int y = 0; y < out->height; ++y) {
        std::memcpy(picture.row(y), out->data[0] + static_cast<std::ptrdiff_t>(y) * out->linesize[0],
                    static_cast<std::size_t>(picture.stride()));
    }
    return picture;
}

}  // namespace vistaloom
