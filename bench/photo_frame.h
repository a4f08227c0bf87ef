#pragma once

#include <cstdint>
#include <random>

#include "frame.h"

namespace vistaloom::bench {

// A canvas-sized picture with smooth gradients and grain, so no kernel sees
// uniform data it could shortcut.
inline FramePtr photo_like_frame(unsigned seed, int width = 1080, int height = 1920) {
    RgbImage image(width, height);
    std::minstd_rand noise(seed);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.row(y);
        for (int x = 0; x < width; ++x) {
            const int grain = static_cast<int>(noise() % 32);
            row[3 * x] = static_cast<std::uint8_t>((x * 200 / width + grain + seed * 40) % 256);
            row[3 * x + 1] = static_cast<std::uint8_t>((y * 200 / height + grain) % 256);
            row[3 * x + 2] = static_cast<std::uint8_t>(((x + y) * 100 / (width + height) + 2 * grain) % 256);
        }
    }
    return make_frame(std::move(image));
}

}  // namespace vistaloom::bench
