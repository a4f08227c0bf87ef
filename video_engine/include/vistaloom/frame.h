// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>
#include <vector>

#include "rgb_image.h"

namespace vistaloom {

// One picture of the video: packed 8-bit RGB, never changed once made.
// Frames are handed around as shared references (FramePtr); a run of equal
// pictures shares one Frame, and a pointer comparison tells whether two
// entries are the same object.
class Frame {
public:
    explicit Frame(RgbImage&& pixels) : pixels_(std::move(pixels)) {}

    int width() const { return pixels_.width(); }
    int height() const { return pixels_.height(); }
    std::ptrdiff_t stride() const { return pixels_.stride(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    std::span<const std::uint8_t> bytes() const { return pixels_.bytes(); }
    ImageView view() const { return pixels_.view(); }

private:
    RgbImage pixels_;
};

using FramePtr = std::shared_ptr<const Frame>;
using FrameSequence = std::vector<FramePtr>;

inline FramePtr make_frame(RgbImage&& pixels) {
    return std::make_shared<const Frame>(std::move(pixels));
}

}  // namespace vistaloom
