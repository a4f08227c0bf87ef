// SPDX-License-Identifier: GPL-2.0-or-later
#include "reduced_hevc_decode.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "hevc_decoder.h"

namespace vistaloom {
namespace {

constexpr int kLargestReduction = 512;  // its sums stay within 32 bits at 12-bit samples

// From a reduction by 8, each pixel the mean of 64 or more, the decoder's
// deblocking and sample-adaptive offset, which smooth the 8-pixel grid of
// the coded blocks and nudge levels, change a reduced pixel by a fraction
// of a level on average: they are left out, for a fifth of the decoding.
constexpr int kUnfilteredReduction = 8;

// A plane's subsampling against the luma, as powers of two.
struct Subsampling {
    int x = 0;
    int y = 0;
};

Subsampling chroma_subsampling(int chroma_format) {
    return {chroma_format == 1 || chroma_format == 2 ? 1 : 0, chroma_format == 1 ? 1 : 0};
}

int planes_of(int chroma_format) { return chroma_format == 0 ? 1 : 3; }

// Sums of one plane's samples over the reduced picture's squares, as
// `cells_x` × `cells_y` squares of `cell_x` × `cell_y` of its samples.
class PlaneSums {
public:
    PlaneSums(int cells_x, int cells_y, int cell_x, int cell_y)
        : cells_x_(cells_x), cell_x_(cell_x), cell_y_(cell_y),
          sums_(static_cast<std::size_t>(cells_x) * static_cast<std::size_t>(cells_y)) {}

    // `width` × `height` samples of a tile's plane whose first lies at
    // (`left`, `top`) of the whole plane: summed down each column, then
    // across into the squares once a row of squares is done (or the tile).
    template <typename Sample>
    void add(const std::uint8_t* plane, int stride, int width, int height, int left, int top) {
        columns_.assign(static_cast<std::size_t>(width), 0);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const Sample*>(plane + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < width; ++x) columns_[static_cast<std::size_t>(x)] += row[x];
            if ((top + y + 1) % cell_y_ == 0 || y + 1 == height) fold(width, left, (top + y) / cell_y_);
        }
    }

    // The mean of square `i`.
    double mean(std::size_t i) const { return sums_[i] / double(cell_x_ * cell_y_); }

private:
    void fold(int width, int left, int cell_row) {
        std::uint32_t* cells = sums_.data() + static_cast<std::size_t>(cell_row) * cells_x_;
        for (int x = 0; x < width;) {
            const int cell = (left + x) / cell_x_;
            const int end = std::min(width, (cell + 1) * cell_x_ - left);
            std::uint32_t sum = 0;
            for (; x < end; ++x) sum += std::exchange(columns_[static_cast<std::size_t>(x)], 0);
            cells[cell] += sum;
        }
    }

    int cells_x_, cell_x_, cell_y_;
    std::vector<std::uint32_t> sums_;
    std::vector<std::uint32_t> columns_;  // a tile's row of columns, summed down
};

// Y, Cb and Cr (for `bits`-bit samples) made R, G, B of 0..255, as libheif
// does: with the matrix the coding names (BT.601 when it names none libheif
// knows), full or limited range.
class ColourConversion {
public:
    ColourConversion(ColourCoding coding, int bits)
        : gbr_(coding.matrix == 0), full_(coding.full_range), top_((1 << bits) - 1), middle_(1 << (bits - 1)),
          black_(16 << (bits - 8)), luma_scale_(top_ / double(219 << (bits - 8))),
          chroma_scale_(top_ / double(224 << (bits - 8))) {
        double kr = 0.299, kb = 0.114;
        switch (coding.matrix) {
        case 1: kr = 0.2126, kb = 0.0722; break;
        case 4: kr = 0.30, kb = 0.11; break;
        case 7: kr = 0.212, kb = 0.087; break;
        case 9:
        case 10: kr = 0.2627, kb = 0.0593; break;
        default: break;  // 5, 6 and the unspecified: BT.601
        }
        const double kg = 1 - kr - kb;
        cr_r_ = 2 * (1 - kr);
        cb_b_ = 2 * (1 - kb);
        cb_g_ = 2 * kb * (1 - kb) / kg;
        cr_g_ = 2 * kr * (1 - kr) / kg;
    }

    void to_rgb(double y, double cb, double cr, std::uint8_t* out) const {
        double r, g, b;
        if (gbr_) {
            r = cr, g = y, b = cb;
        } else {
            cb -= middle_;
            cr -= middle_;
            if (!full_) {
                y = (y - black_) * luma_scale_;
                cb *= chroma_scale_;
                cr *= chroma_scale_;
            }
            r = y + cr_r_ * cr;
            g = y - cb_g_ * cb - cr_g_ * cr;
            b = y + cb_b_ * cb;
        }
        out[0] = level(r);
        out[1] = level(g);
        out[2] = level(b);
    }

private:
    std::uint8_t level(double value) const {
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, double(top_)) * 255 / top_));
    }

    bool gbr_, full_;
    int top_, middle_, black_;
    double luma_scale_, chroma_scale_;
    double cr_r_ = 0, cb_b_ = 0, cb_g_ = 0, cr_g_ = 0;
};

// How each coded picture of a reduction by `factor` is decoded.
HevcDecoding decoding(int factor, int threads) { return {factor < kUnfilteredReduction, threads}; }

std::uint64_t sums_bytes(const HevcLayout& layout, int factor) {
    const auto cells = static_cast<std::uint64_t>(layout.width / factor) * static_cast<std::uint64_t>(layout.height / factor);
    return cells * sizeof(std::uint32_t) * static_cast<std::uint64_t>(planes_of(layout.chroma_format));
}

}  // namespace

int hevc_reduction(const HevcLayout& layout, PixelSize shown_at_least) {
    const PixelSize least = swaps_sides(layout.orientation) ? PixelSize{shown_at_least.height, shown_at_least.width}
                                                           : shown_at_least;
    const Subsampling chroma = chroma_subsampling(layout.chroma_format);
    // A chroma sample never straddles two squares.
    if (layout.tile_width % (1 << chroma.x) != 0 || layout.tile_height % (1 << chroma.y) != 0) return 1;
    int chosen = 1;
    for (int factor = 2; factor <= kLargestReduction; factor *= 2) {
        if (layout.width % factor != 0 || layout.height % factor != 0 || layout.width / factor < least.width ||
            layout.height / factor < least.height) {
            break;
        }
        chosen = factor;
    }
    return chosen;
}

RgbImage decode_reduced_hevc(const std::string& path, const HevcLayout& layout, int factor, int threads) {
    const int cells_x = layout.width / factor, cells_y = layout.height / factor;
    const Subsampling chroma = chroma_subsampling(layout.chroma_format);
    const int planes = planes_of(layout.chroma_format);
    std::vector<PlaneSums> sums;
    for (int p = 0; p < planes; ++p) {
        const Subsampling s = p == 0 ? Subsampling{} : chroma;
        sums.emplace_back(cells_x, cells_y, factor >> s.x, factor >> s.y);
    }
    std::optional<ColourCoding> coding = layout.colour;
    for (int row = 0; row < layout.rows; ++row) {
        for (int column = 0; column < layout.columns; ++column) {
            const CodedHevc& tile = layout.tiles[static_cast<std::size_t>(row * layout.columns + column)];
            const int left = column * layout.tile_width, top = row * layout.tile_height;
            // Tiles of the last row and column reach past the picture.
            const int width = std::min(layout.tile_width, layout.width - left);
            const int height = std::min(layout.tile_height, layout.height - top);
            decode_hevc(path, layout, tile, decoding(factor, threads), [&](const HevcPlanes& decoded) {
                if (!coding) coding = decoded.coding;
                for (int p = 0; p < planes; ++p) {
                    const Subsampling s = p == 0 ? Subsampling{} : chroma;
                    const auto i = static_cast<std::size_t>(p);
                    const int w = width >> s.x, h = height >> s.y, x = left >> s.x, y = top >> s.y;
                    if (layout.bits > 8) {
                        sums[i].add<std::uint16_t>(decoded.planes[i], decoded.strides[i], w, h, x, y);
                    } else {
                        sums[i].add<std::uint8_t>(decoded.planes[i], decoded.strides[i], w, h, x, y);
                    }
                }
            });
        }
    }

    const ColourConversion conversion(*coding, layout.bits);
    const double grey = 1 << (layout.bits - 1);
    RgbImage stored(cells_x, cells_y);
    for (int y = 0; y < cells_y; ++y) {
        std::uint8_t* out = stored.row(y);
        for (int x = 0; x < cells_x; ++x) {
            const auto i = static_cast<std::size_t>(y) * cells_x + x;
            conversion.to_rgb(sums[0].mean(i), planes > 1 ? sums[1].mean(i) : grey, planes > 1 ? sums[2].mean(i) : grey,
                              out + 3 * x);
        }
    }
    sums.clear();
    return apply_orientation(std::move(stored), layout.orientation);
}

std::uint64_t reduced_hevc_decode_cost(const HevcLayout& layout, int factor, int threads) {
    std::uint64_t decoder = 0;
    for (const CodedHevc& tile : layout.tiles)
        decoder = std::max(decoder, hevc_decode_cost(layout, tile, decoding(factor, threads)));
    const std::uint64_t rgb = 3 * static_cast<std::uint64_t>(layout.width / factor) * static_cast<std::uint64_t>(layout.height / factor);
    const std::uint64_t turned = layout.orientation == Orientation::upright ? 0 : rgb;
    return std::max(sums_bytes(layout, factor) + std::max(decoder, rgb), rgb + turned);
}

}  // namespace vistaloom
