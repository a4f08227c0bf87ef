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

// Uninitialised storage of `bytes` bytes. Buffers of several megabytes (a
// frame is six) are aligned to 2 MB and, on Linux, offered transparent huge
// pages: touching a fresh frame then costs a few page faults instead of
// fifteen hundred, which dominates the time of a frame-sized kernel where
// faults are slow.
PixelBuffer allocate_pixels(std::size_t bytes);

}  // namespace vistaloom
