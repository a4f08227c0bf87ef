// SPDX-License-Identifier: GPL-2.0-or-later
#include "yuv420_bt709.h"

#include "parallel.h"
#include "simd.h"

namespace vistaloom {
namespace {

// BT.709: Y' = 0.2126 R + 0.7152 G + 0.0722 B, Cb = (B − Y') / 1.8556,
// Cr = (R − Y') / 1.5748, scaled to 219 levels of luma from 16 and 224 of
// chroma around 128. Luma weights carry 16 fraction bits; chroma weights 14,
// because they apply to sums of four pixels. The rounding of each weight
// moves a result by at most 0.03 of a level, and the chroma weights each sum
// to zero so greys keep their chroma at exactly 128.
constexpr int luma_r = 11966;    // 0.2126 × 219/255 × 2^16
constexpr int luma_g = 40254;    // 0.7152 × 219/255 × 2^16
constexpr int luma_b = 4064;     // 0.0722 × 219/255 × 2^16
constexpr int cb_r = -1649;      // −0.2126 / 1.8556 × 224/255 × 2^14
constexpr int cb_g = -5547;      // −0.7152 / 1.8556 × 224/255 × 2^14
constexpr int cb_b = 7196;       // 0.5 × 224/255 × 2^14
constexpr int cr_r = 7196;       // 0.5 × 224/255 × 2^14
constexpr int cr_g = -6536;      // −0.7152 / 1.5748 × 224/255 × 2^14
constexpr int cr_b = -660;       // −0.0722 / 1.5748 × 224/255 × 2^14
static_assert(cb_r + cb_g + cb_b == 0 && cr_r + cr_g + cr_b == 0);
constexpr int luma_offset = (16 << 16) + (1 << 15);
constexpr int chroma_offset = (128 << 16) + (1 << 15);

inline std::uint8_t luma(int r, int g, int b) {
    return static_cast<std::uint8_t>((luma_r * r + luma_g * g + luma_b * b + luma_offset) >> 16);
}

// One pair of rows: two rows of luma and one of each chroma.
VISTALOOM_CPU_CLONES
void convert_row_pair(const std::uint8_t* top, const std::uint8_t* bottom, int width,
                      std::uint8_t* y_top, std::uint8_t* y_bottom, std::uint8_t* cb,
                      std::uint8_t* cr) {
    for (int x = 0; x < width; ++x) {
        y_top[x] = luma(top[3 * x], top[3 * x + 1], top[3 * x + 2]);
        y_bottom[x] = luma(bottom[3 * x], bottom[3 * x + 1], bottom[3 * x + 2]);
    }
    for (int cx = 0; cx < width / 2; ++cx) {
        const int i = 6 * cx;
        const int r = top[i] + top[i + 3] + bottom[i] + bottom[i + 3];
        const int g = top[i + 1] + top[i + 4] + bottom[i + 1] + bottom[i + 4];
        const int b = top[i + 2] + top[i + 5] + bottom[i + 2] + bottom[i + 5];
        cb[cx] = static_cast<std::uint8_t>((cb_r * r + cb_g * g + cb_b * b + chroma_offset) >> 16);
        cr[cx] = static_cast<std::uint8_t>((cr_r * r + cr_g * g + cr_b * b + chroma_offset) >> 16);
    }
}

}  // namespace

void rgb_to_yuv420_bt709(ImageView rgb, const Yuv420Planes& out) {
    parallel_for(rgb.height / 2, [&](int begin, int end) {
        for (int pair = begin; pair < end; ++pair) {
            const int y = 2 * pair;
            convert_row_pair(rgb.row(y), rgb.row(y + 1), rgb.width, out.y + y * out.y_stride,
                             out.y + (y + 1) * out.y_stride, out.cb + pair * out.cb_stride,
                             out.cr + pair * out.cr_stride);
        }
    });
}

}  // namespace vistaloom
