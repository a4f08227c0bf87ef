// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

namespace vistaloom {

// How a clip's samples become colours: the matrix and range of its YCbCr,
// and whether its light is high dynamic range (then tone-mapped to BT.709,
// its brightest light, `peak_nits`, brought down to white).
struct ClipColour {
    enum class Matrix { bt601, bt709, bt2020 };
    enum class Light { standard, hlg, pq };
    Matrix matrix = Matrix::bt709;
    bool full_range = false;
    Light light = Light::standard;
    double peak_nits = 0;  // cd/m², for HLG and PQ
    friend bool operator==(const ClipColour&, const ClipColour&) = default;
};

// The colours of a frame of `stream` as they are tagged. Untagged pictures
// are taken as players take them: BT.709 from 720 lines up (HD), BT.601
// below, in limited range unless the pixel format is a full-range ("J")
// one. A Dolby Vision stream is its base layer: HLG for profile 8.4, PQ
// for 8.1, whatever the base's own tags say. The peak of PQ is the
// content's (its light level, else its mastering display's), else 1000
// cd/m²; HLG's is its nominal 1000 cd/m².
ClipColour clip_colour_of(const AVFrame& frame, const AVStream& stream);

// The filters (libavfilter's syntax) that turn such a picture into RGB of
// BT.709 primaries and transfer: swscale's matrix and range for standard
// light, where the conversion and the resize are one pass; for HLG and PQ
// the resize first, then zscale to linear light, BT.709 primaries, tonemap,
// and back. `sized` is the scale filter's size part ("w=...:h=...");
// `rgb_format` the RGB pixel format to end in ("rgb24", "gbrp").
std::string colour_filters(const ClipColour& colour, const std::string& sized,
                           const std::string& rgb_format);

}  // namespace vistaloom
