#include "bilinear_zoom.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "parallel.h"

namespace vistaloom {
namespace {

// Interpolation weights are fixed point with this many fraction bits, so a
// pixel is two integer passes; 2 × 11 bits on 8-bit values stays below 2^31.
constexpr int weight_bits = 11;
constexpr std::uint32_t weight_one = 1u << weight_bits;
constexpr std::uint32_t rounding = 1u << (2 * weight_bits - 1);

// The two source samples behind one output position and the weight of the
// second one.
struct Tap {
    int first = 0;
    int second = 0;
    std::uint32_t weight = 0;
};

// Taps for output positions first_out .. first_out + count − 1 of an axis
// resampled from source_length to scaled_length samples.
std::vector<Tap> axis_taps(int source_length, int scaled_length, int first_out, int count) {
    const double ratio = static_cast<double>(source_length) / scaled_length;
    const int last = source_length - 1;
    std::vector<Tap> taps(count);
    for (int k = 0; k < count; ++k) {
        const double position = (static_cast<double>(first_out + k) + 0.5) * ratio - 0.5;
        Tap& tap = taps[k];
        if (!(position > 0.0)) {
            tap = {0, 0, 0};
        } else if (position >= last) {
            tap = {last, last, 0};
        } else {
            const int below = static_cast<int>(position);
            const double fraction = position - below;
            tap = {below, below + 1,
                   static_cast<std::uint32_t>(std::lround(fraction * weight_one))};
        }
    }
    return taps;
}

// One source row resampled horizontally, kept at full fixed-point precision.
__attribute__((target_clones("avx2", "default")))
void resample_row(const std::uint8_t* source_row, const Tap* taps, int count,
                  std::uint32_t* out) {
    for (int x = 0; x < count; ++x) {
        const std::uint8_t* a = source_row + 3 * taps[x].first;
        const std::uint8_t* b = source_row + 3 * taps[x].second;
        const std::uint32_t wb = taps[x].weight;
        const std::uint32_t wa = weight_one - wb;
        out[3 * x] = a[0] * wa + b[0] * wb;
        out[3 * x + 1] = a[1] * wa + b[1] * wb;
        out[3 * x + 2] = a[2] * wa + b[2] * wb;
    }
}

__attribute__((target_clones("avx2", "default")))
void mix_rows(const std::uint32_t* above, const std::uint32_t* below, std::uint32_t weight,
              int values, std::uint8_t* out) {
    const std::uint32_t keep = weight_one - weight;
    for (int i = 0; i < values; ++i) {
        out[i] = static_cast<std::uint8_t>((above[i] * keep + below[i] * weight + rounding) >>
                                           (2 * weight_bits));
    }
}

// Horizontally resampled source rows, remembering which rows they hold so
// that neighbouring output rows (which mostly share source rows) reuse them.
class RowCache {
public:
    RowCache(ImageView source, const std::vector<Tap>& column_taps)
        : source_(source), taps_(column_taps), slots_{Slot(column_taps.size()), Slot(column_taps.size())} {}

    // Rows `upper` and `lower` resampled; valid until the next call.
    std::pair<const std::uint32_t*, const std::uint32_t*> rows(int upper, int lower) {
        if (slots_[1].row == upper) std::swap(slots_[0], slots_[1]);
        fill(slots_[0], upper);
        if (lower == upper) return {slots_[0].values.data(), slots_[0].values.data()};
        fill(slots_[1], lower);
        return {slots_[0].values.data(), slots_[1].values.data()};
    }

private:
    struct Slot {
        explicit Slot(std::size_t pixels) : values(3 * pixels) {}
        int row = -1;
        std::vector<std::uint32_t> values;
    };

    void fill(Slot& slot, int row) {
        if (slot.row == row) return;
        resample_row(source_.row(row), taps_.data(), static_cast<int>(taps_.size()),
                     slot.values.data());
        slot.row = row;
    }

    ImageView source_;
    const std::vector<Tap>& taps_;
    Slot slots_[2];
};

}  // namespace

RgbImage bilinear_resample_window(ImageView source, int scaled_width, int scaled_height,
                                  int left, int top, int width, int height) {
    if (source.width <= 0 || source.height <= 0 || scaled_width <= 0 || scaled_height <= 0) {
        throw std::invalid_argument("bilinear resampling needs a non-empty source and target");
    }
    RgbImage result(width, height);
    if (result.empty()) return result;
    const auto column_taps = axis_taps(source.width, scaled_width, left, width);
    const auto row_taps = axis_taps(source.height, scaled_height, top, height);

    parallel_for(height, [&](int begin, int end) {
        RowCache cache(source, column_taps);
        for (int y = begin; y < end; ++y) {
            const Tap& tap = row_taps[y];
            // A zero weight needs only one source row.
            const int lower = tap.weight == 0 ? tap.first : tap.second;
            const auto [above, below] = cache.rows(tap.first, lower);
            mix_rows(above, below, tap.weight, 3 * width, result.row(y));
        }
    });
    return result;
}

}  // namespace vistaloom
