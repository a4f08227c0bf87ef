#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vistaloom {

struct PixelBufferDeleter {
    void operator()(std::uint8_t* pixels) const noexcept;
};

// Storage for pixels, owned.
using PixelBuffer = std::unique_ptr<std::uint8_t[], PixelBufferDeleter>;

// Uninitialised storage of `bytes` bytes. Buffers over 32 MB (a decoded
// photo) are beyond what the C library's allocator keeps for reuse, so each
// one is freshly mapped and every 4 KB page of it faulted in on first touch;
// these are aligned to 2 MB and, on Linux, offered transparent huge pages,
// which makes touching them several times cheaper. Smaller buffers (frames)
// come from the ordinary heap, where freed ones are reused without faults.
PixelBuffer allocate_pixels(std::size_t bytes);

}  // namespace vistaloom
