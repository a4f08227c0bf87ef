// SPDX-License-Identifier: GPL-2.0-or-later
#include "clip_colour.h"

#include <algorithm>
#include <charconv>

extern "C" {
#include <libavutil/dovi_meta.h>
#include <libavutil/mastering_display_metadata.h>
}

namespace vistaloom {
namespace {

// Pixel formats whose range is full by their definition.
bool full_range_format(AVPixelFormat format) {
    return format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVJ422P ||
           format == AV_PIX_FMT_YUVJ444P || format == AV_PIX_FMT_YUVJ440P ||
           format == AV_PIX_FMT_YUVJ411P;
}

const char* swscale_matrix(ClipColour::Matrix matrix) {
    switch (matrix) {
        case ClipColour::Matrix::bt601: return "bt601";
        case ClipColour::Matrix::bt2020: return "bt2020";
        case ClipColour::Matrix::bt709: break;
    }
    return "bt709";
}

// HLG's nominal peak, and PQ's when its content says nothing: what phones
// show it on.
constexpr double NOMINAL_PEAK_NITS = 1000;

// SDR white in HDR light: BT.2408's reference white.
constexpr double REFERENCE_WHITE_NITS = 203;

// The brightest light a PQ picture holds by its metadata, in cd/m²: its
// content light level, else its mastering display's peak; 0 when neither
// is known. Frames carry it, or else the stream.
double content_peak(const AVFrame& frame, const AVStream& stream) {
    const AVContentLightMetadata* light = nullptr;
    if (const AVFrameSideData* data = av_frame_get_side_data(&frame, AV_FRAME_DATA_CONTENT_LIGHT_LEVEL))
        light = reinterpret_cast<const AVContentLightMetadata*>(data->data);
    else
        light = reinterpret_cast<const AVContentLightMetadata*>(
            av_stream_get_side_data(&stream, AV_PKT_DATA_CONTENT_LIGHT_LEVEL, nullptr));
    if (light && light->MaxCLL > 0) return light->MaxCLL;
    const AVMasteringDisplayMetadata* display = nullptr;
    if (const AVFrameSideData* data = av_frame_get_side_data(&frame, AV_FRAME_DATA_MASTERING_DISPLAY_METADATA))
        display = reinterpret_cast<const AVMasteringDisplayMetadata*>(data->data);
    else
        display = reinterpret_cast<const AVMasteringDisplayMetadata*>(
            av_stream_get_side_data(&stream, AV_PKT_DATA_MASTERING_DISPLAY_METADATA, nullptr));
    if (display && display->has_luminance && display->max_luminance.den > 0) return av_q2d(display->max_luminance);
    return 0;
}

}  // namespace

ClipColour clip_colour_of(const AVFrame& frame, const AVStream& stream) {
    ClipColour colour;
    switch (frame.colorspace) {
        case AVCOL_SPC_BT470BG:
        case AVCOL_SPC_SMPTE170M:
        case AVCOL_SPC_FCC: colour.matrix = ClipColour::Matrix::bt601; break;
        case AVCOL_SPC_BT709: colour.matrix = ClipColour::Matrix::bt709; break;
        case AVCOL_SPC_BT2020_NCL:
        case AVCOL_SPC_BT2020_CL: colour.matrix = ClipColour::Matrix::bt2020; break;
        default:
            colour.matrix = frame.height >= 720 ? ClipColour::Matrix::bt709 : ClipColour::Matrix::bt601;
    }
    colour.full_range = frame.color_range == AVCOL_RANGE_JPEG ||
                        (frame.color_range == AVCOL_RANGE_UNSPECIFIED &&
                         full_range_format(static_cast<AVPixelFormat>(frame.format)));
    if (frame.color_trc == AVCOL_TRC_ARIB_STD_B67) colour.light = ClipColour::Light::hlg;
    if (frame.color_trc == AVCOL_TRC_SMPTE2084) colour.light = ClipColour::Light::pq;
    if (const auto* dolby = reinterpret_cast<const AVDOVIDecoderConfigurationRecord*>(
            av_stream_get_side_data(&stream, AV_PKT_DATA_DOVI_CONF, nullptr));
        dolby && dolby->bl_present_flag) {
        if (dolby->dv_bl_signal_compatibility_id == 4) colour.light = ClipColour::Light::hlg;
        if (dolby->dv_bl_signal_compatibility_id == 1) colour.light = ClipColour::Light::pq;
    }
    if (colour.light == ClipColour::Light::standard) return colour;
    colour.peak_nits = NOMINAL_PEAK_NITS;
    if (colour.light == ClipColour::Light::pq) {
        if (const double content = content_peak(frame, stream); content > 0) colour.peak_nits = content;
    }
    return colour;
}

std::string colour_filters(const ClipColour& colour, const std::string& sized,
                           const std::string& rgb_format) {
    const std::string range = colour.full_range ? "pc" : "tv";
    if (colour.light == ClipColour::Light::standard) {
        // Bilinear: a downscale of 2–4 times, filtered over the whole span,
        // looks as good as bicubic at three quarters of the cost.
        return "scale=" + sized + ":flags=bilinear:in_color_matrix=" + swscale_matrix(colour.matrix) +
               ":in_range=" + range + ":out_range=pc,format=" + rgb_format;
    }
    // HDR pictures are BT.2020 whatever their tags say of the matrix. The
    // picture is first brought to its size as it is coded, so the float
    // work below is done on the canvas's pixels, a tenth of a 4K frame's.
    // Light then becomes linear with BT.2408's reference white at 1.0, so
    // a phone's scene white is SDR white; moves to BT.709 primaries; is
    // tone-mapped by mobius, linear up to half of white and rolling the
    // rest off up to the picture's peak, with its hue (desat 0: no greying
    // of bright colours), so white stays nearly white and highlights above
    // it keep their shades; and takes BT.709's transfer.
    const std::string transfer = colour.light == ClipColour::Light::hlg ? "arib-std-b67" : "smpte2084";
    // The peak relative to that white, written as FFmpeg reads numbers
    // whatever the program's locale.
    const double peak = std::max(1.0, colour.peak_nits / REFERENCE_WHITE_NITS);
    char peak_text[32];
    const auto written = std::to_chars(peak_text, peak_text + sizeof peak_text, peak, std::chars_format::fixed, 4);
    return "scale=" + sized + ":flags=bilinear,zscale=tin=" + transfer + ":min=2020_ncl:pin=2020:rin=" +
           (colour.full_range ? "full" : "limited") + ":t=linear:p=709:npl=" +
           std::to_string(static_cast<int>(REFERENCE_WHITE_NITS)) +
           ",format=gbrpf32le,tonemap=tonemap=mobius:param=0.5:desat=0:peak=" +
           std::string(peak_text, written.ptr) + ",zscale=t=709:m=709:r=full,format=" + rgb_format;
}

}  // namespace vistaloom
