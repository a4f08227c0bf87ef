// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include <vistaloom/rgb_image.h>

namespace vistaloom {

// Bilinear resampling of a source image to scaled_width × scaled_height,
// computed only for the window of width × height pixels whose top-left
// corner is column `left`, row `top` of the scaled image. Each pixel depends
// only on its own position, the scaled size and the source, so a window
// equals the same rectangle cut from the whole resample. Samples are
// pixel-centre aligned; positions beyond the source edge repeat the edge
// pixel, and window pixels outside the scaled image extend it the same way.
// The source must outlive the window.
class BilinearWindow {
public:
    BilinearWindow(ImageView source, int scaled_width, int scaled_height, int left, int top,
                   int width, int height);
    // The same with sub-pixel geometry: the source enlarged by `scale` on
    // both axes, without rounding its size, and the window's corner at the
    // point (left, top) of that enlargement. Output pixel (x, y) samples the
    // source at ((left + x + 0.5) / scale − 0.5, (top + y + 0.5) / scale − 0.5).
    BilinearWindow(ImageView source, double scale, double left, double top, int width,
                   int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // The whole window, rows split across the cores.
    RgbImage render() const;

    // The two source samples behind one output position and the fixed-point
    // weight of the second.
    struct Tap {
        int first = 0;
        int second = 0;
        std::uint32_t weight = 0;
    };

    // Makes window rows one at a time for one thread, keeping the
    // horizontally resampled source rows that neighbouring rows share.
    class RowMaker {
    public:
        explicit RowMaker(const BilinearWindow& window);
        // Row y of the window, valid until the next call.
        const std::uint8_t* row(int y);
        void row_into(int y, std::uint8_t* out);

    private:
        struct Slot {
            int source_row = -1;
            std::vector<std::uint32_t> values;
        };
        const std::uint32_t* resampled(Slot& slot, int source_row);

        const BilinearWindow& window_;
        Slot slots_[2];
        std::vector<std::uint8_t> row_;
    };

private:
    ImageView source_;
    int width_;
    int height_;
    std::vector<Tap> column_taps_;
    std::vector<Tap> row_taps_;
};

// The whole bilinear resample of `source` to width × height.
inline RgbImage bilinear_resample(ImageView source, int width, int height) {
    return BilinearWindow(source, width, height, 0, 0, width, height).render();
}

}  // namespace vistaloom
