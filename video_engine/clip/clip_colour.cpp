// SPDX-License-Identifier: GPL-2.0-or-later
#include "clip_colour.h"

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

}  // namespace

ClipColour clip_colour_of(AVColorTransferCharacteristic transfer, AVColorSpace matrix,
                          AVColorRange range, AVPixelFormat format, int height) {
    ClipColour colour;
    switch (matrix) {
        case AVCOL_SPC_BT470BG:
        case AVCOL_SPC_SMPTE170M:
        case AVCOL_SPC_FCC: colour.matrix = ClipColour::Matrix::bt601; break;
        case AVCOL_SPC_BT709: colour.matrix = ClipColour::Matrix::bt709; break;
        case AVCOL_SPC_BT2020_NCL:
        case AVCOL_SPC_BT2020_CL: colour.matrix = ClipColour::Matrix::bt2020; break;
        default:
            colour.matrix = height >= 720 ? ClipColour::Matrix::bt709 : ClipColour::Matrix::bt601;
    }
    colour.full_range = range == AVCOL_RANGE_JPEG ||
                        (range == AVCOL_RANGE_UNSPECIFIED && full_range_format(format));
    if (transfer == AVCOL_TRC_ARIB_STD_B67) colour.light = ClipColour::Light::hlg;
    if (transfer == AVCOL_TRC_SMPTE2084) colour.light = ClipColour::Light::pq;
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
    // HDR pictures are BT.2020 whatever their tags say of the matrix. Light
    // becomes linear with the reference white of BT.2408 (203 cd/m²) at
    // 1.0, so a phone's scene white is SDR white; moves to BT.709
    // primaries; is tone-mapped by mobius, which keeps everything up to
    // white nearly as it is and rolls highlights off above it, with its hue
    // (desat 0: no greying of bright colours); and takes BT.709's transfer.
    // The resize comes last, on RGB.
    const std::string transfer = colour.light == ClipColour::Light::hlg ? "arib-std-b67" : "smpte2084";
    return "zscale=tin=" + transfer + ":min=2020_ncl:pin=2020:rin=" + (colour.full_range ? "full" : "limited") +
           ":t=linear:npl=203,format=gbrpf32le,zscale=p=709,tonemap=tonemap=mobius:desat=0,"
           "zscale=t=709:m=709:r=full,format=gbrp,scale=" + sized + ":flags=bilinear,format=" + rgb_format;
}

}  // namespace vistaloom
