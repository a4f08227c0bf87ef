// SPDX-License-Identifier: GPL-2.0-or-later
#include "clip_filter_graph.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

#include <vistaloom/engine_error.h>
#include "bilinear_zoom.h"
#include "crop_rect.h"
#include "ffmpeg_error.h"
#include "ffmpeg_ptr.h"
#include "gaussian_blur.h"
#include "pixel_copy.h"

namespace vistaloom {
namespace {

// The blur behind a fitted clip is made on an eighth-size copy, with a
// standard deviation of 20 pixels of the canvas as behind a photo, and
// enlarged bilinearly: smooth as it is, it looks the same, at a tenth of
// the cost of blurring at full size.
constexpr int BACKDROP_REDUCTION = 8;
constexpr double BACKDROP_SIGMA = 20.0 / BACKDROP_REDUCTION;

// The whole picture `fore` in the middle of width × height, over a blurred
// copy of it stretched to fill the rest (only the bands beside it are made).
RgbImage over_backdrop(RgbImage fore, int width, int height) {
    if (fore.width() == width && fore.height() == height) return fore;
    const RgbImage small = bilinear_resample(fore.view(), std::max(1, width / BACKDROP_REDUCTION),
                                             std::max(1, height / BACKDROP_REDUCTION));
    const RgbImage blurred = gaussian_blur(small.view(), BACKDROP_SIGMA);
    const int left = (width - fore.width()) / 2;
    const int top = (height - fore.height()) / 2;
    const bool bands_above = fore.height() < height;
    const CropRect bands[2] = {
        bands_above ? CropRect{0, 0, width, top} : CropRect{0, 0, left, height},
        bands_above ? CropRect{0, top + fore.height(), width, height - top - fore.height()}
                    : CropRect{left + fore.width(), 0, width - left - fore.width(), height},
    };
    RgbImage canvas(width, height);
    for (const CropRect& band : bands) {
        if (band.width <= 0 || band.height <= 0) continue;
        const BilinearWindow window(blurred.view(), width, height, band.x, band.y, band.width, band.height);
        paste_pixels(window.render().view(), canvas, band.x, band.y);
    }
    paste_pixels(fore.view(), canvas, left, top);
    return canvas;
}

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
    const bool sideways = rotation == 90 || rotation == 270;
    const std::string box_w = std::to_string(sideways ? picture.height : picture.width);
    const std::string box_h = std::to_string(sideways ? picture.width : picture.height);
    const bool fill = picture.shape == ClipPicture::Shape::fill;
    const std::string sized = "w=" + box_w + ":h=" + box_h +
                              ":force_original_aspect_ratio=" + (fill ? "increase" : "decrease");
    // Tone mapping ends in planar RGB (zscale's), interleaved by convert
    // rather than by one more step with a buffer of its own.
    const bool standard = colour.light == ClipColour::Light::standard;
    std::string chain = colour_filters(colour, sized, standard ? "rgb24" : "gbrp");
    if (fill) chain += ",crop=" + box_w + ":" + box_h;
    return chain + turn_filters(rotation);
}

ClipFilterGraph::ClipFilterGraph(const std::string& path, const AVFrame& like, const ClipColour& colour,
                                 int rotation, const ClipPicture& picture)
    : path_(path), picture_(picture), width_(like.width), height_(like.height), format_(like.format),
      graph_(avfilter_graph_alloc()) {
    const std::string filters = clip_filters(colour, rotation, picture);
    if (!graph_) throw EngineError(ErrorKind::out_of_memory, path_, "out of memory for the clip's filters");
    // One thread: the video's makers already run a graph each at once, and
    // a graph's own pool (a thread per core by default) would only add
    // threads, and their memory, competing with them.
    graph_->nb_threads = 1;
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

RgbImage ClipFilterGraph::convert(AvFramePtr frame) {
    AvFramePtr out(av_frame_alloc());
    if (!out) throw EngineError(ErrorKind::out_of_memory, path_, "out of memory for the clip");
    // The graph sees one frame a second, whatever the clip's timing.
    frame->pts = next_pts_++;
    // The graph takes the frame over and lets it go once it is resized, so
    // a decoded frame is held no longer than that.
    if (int code = av_buffersrc_add_frame(source_, frame.get()); code < 0)
        throw_ffmpeg_error(ErrorKind::image_undecodable, path_, "cannot convert the clip's picture", code);
    if (int code = av_buffersink_get_frame(sink_, out.get()); code < 0)
        throw_ffmpeg_error(ErrorKind::image_undecodable, path_, "cannot convert the clip's picture", code);
    RgbImage picture(out->width, out->height);
    if (out->format == AV_PIX_FMT_RGB24) {
        for (int y = 0; y < out->height; ++y) {
            std::memcpy(picture.row(y), out->data[0] + static_cast<std::ptrdiff_t>(y) * out->linesize[0],
                        static_cast<std::size_t>(picture.stride()));
        }
    } else if (out->format == AV_PIX_FMT_GBRP) {
        for (int y = 0; y < out->height; ++y) {
            const auto row = [&](int plane) {
                return out->data[plane] + static_cast<std::ptrdiff_t>(y) * out->linesize[plane];
            };
            const std::uint8_t* g = row(0);
            const std::uint8_t* b = row(1);
            const std::uint8_t* r = row(2);
            std::uint8_t* to = picture.row(y);
            for (int x = 0; x < out->width; ++x, to += 3) {
                to[0] = r[x];
                to[1] = g[x];
                to[2] = b[x];
            }
        }
    } else {
        throw EngineError(ErrorKind::internal, path_, "the clip's filters gave no RGB picture");
    }
    out.reset();
    if (picture_.shape != ClipPicture::Shape::fit) return picture;
    return over_backdrop(std::move(picture), picture_.width, picture_.height);
}

}  // namespace vistaloom
