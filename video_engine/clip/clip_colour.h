// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace vistaloom {

// How a clip's samples become colours: the matrix and range of its YCbCr,
// and whether its light is high dynamic range (then tone-mapped to BT.709).
struct ClipColour {
    enum class Matrix { bt601, bt709, bt2020 };
    enum class Light { standard, hlg, pq };
    Matrix matrix = Matrix::bt709;
    bool full_range = false;
    Light light = Light::standard;
    friend bool operator==(const ClipColour&, const ClipColour&) = default;
};

// The colours of a picture tagged as it is. Untagged pictures are taken as
// players take them: BT.709 from 720 lines up (HD), BT.601 below, in
// limited range unless the pixel format is a full-range ("J") one.
ClipColour clip_colour_of(AVColorTransferCharacteristic transfer, AVColorSpace matrix,
                          AVColorRange range, AVPixelFormat format, int height);

// The filters (libavfilter's syntax) that turn such a picture into RGB of
// BT.709 primaries and transfer: swscale's matrix and range for standard
// light; zscale to linear light, BT.709 primaries, tonemap, and back for
// HLG and PQ. `sized` is the scale filter's size part ("w=...:h=...") for
// standard light, where the conversion and the resize are one pass;
// `rgb_format` the RGB pixel format to end in ("rgb24", "gbrp").
std::string colour_filters(const ClipColour& colour, const std::string& sized,
                           const std::string& rgb_format);

}  // namespace vistaloom
