// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vistaloom {

struct PixelBufferDeleter {
    std::size_t bytes = 0;
    void operator()(std::uint8_t* pixels) const noexcept;
};

// Storage for pixels, owned.
using PixelBuffer = std::unique_ptr<std::uint8_t[], PixelBufferDeleter>;

// Uninitialised storage of `bytes` bytes.
//
// Every fresh page costs a fault on first touch, and in this workload that
// costs more than the pixel work itself: a 6 MB frame takes several
// milliseconds just to fault in. So:
// - Buffers over 32 MB (a decoded photo) are aligned to 2 MB and, on Linux,
//   offered transparent huge pages, which makes touching them several times
//   cheaper.
// - Smaller buffers (frames, blur scratch) are recycled: a freed one is kept
//   in a small pool, bounded in bytes, and handed out again for the next
//   request of the same size, already faulted in. Sanitizer builds skip the
//   pool so use-after-free stays detectable.
PixelBuffer allocate_pixels(std::size_t bytes);

}  // namespace vistaloom
