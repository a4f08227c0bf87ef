// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/pixel_buffer.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "fault_injection.h"
#include "platform.h"

namespace vistaloom {
namespace {

// glibc's largest threshold for serving a request from its reusable heap.
constexpr std::size_t kLargeBuffer = std::size_t{32} << 20;
// Enough for the frames in flight of a streamed video and the blur scratch
// of two threads, small beside the frames a video holds anyway.
constexpr std::size_t kMaxPooledBytes = std::size_t{256} << 20;

constexpr bool kPoolEnabled = !platform::sanitized_build;

// Freed buffers waiting for a request of their exact size.
class RecycledBuffers {
public:
    ~RecycledBuffers() {
        std::lock_guard lock(mutex_);
        closed().store(true);
        for (const auto& [bytes, memory] : free_) std::free(memory);
    }

    void* take(std::size_t bytes) {
        std::lock_guard lock(mutex_);
        for (auto it = free_.rbegin(); it != free_.rend(); ++it) {
            if (it->first == bytes) {
                void* memory = it->second;
                free_.erase(std::next(it).base());
                pooled_bytes_ -= bytes;
                return memory;
            }
        }
        return nullptr;
    }

    // False when the pool is full; the caller then frees the memory.
    bool give(void* memory, std::size_t bytes) {
        std::lock_guard lock(mutex_);
        if (pooled_bytes_ + bytes > kMaxPooledBytes) return false;
        free_.emplace_back(bytes, memory);
        pooled_bytes_ += bytes;
        return true;
    }

    // Set once the pool is destroyed at exit; buffers freed after that
    // (by other static objects) go straight back to the C library.
    static std::atomic<bool>& closed() {
        static std::atomic<bool> flag{false};
        return flag;
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<std::size_t, void*>> free_;
    std::size_t pooled_bytes_ = 0;
};

RecycledBuffers& recycled_buffers() {
    static RecycledBuffers pool;
    return pool;
}

bool poolable(std::size_t bytes) { return kPoolEnabled && bytes < kLargeBuffer; }

}  // namespace

void PixelBufferDeleter::operator()(std::uint8_t* pixels) const noexcept {
    if (pixels == nullptr) return;
    if (bytes >= kLargeBuffer) {
        platform::free_large(pixels);
        return;
    }
    if (poolable(bytes) && !RecycledBuffers::closed().load()) {
        try {
            if (recycled_buffers().give(pixels, bytes)) return;
        } catch (...) {
            // No room to note it: just free it.
        }
    }
    std::free(pixels);
}

PixelBuffer allocate_pixels(std::size_t bytes) {
    if (bytes == 0) return nullptr;
    fault_injection::fail_if_due(fault_injection::Fault::pixel_allocation);
    void* memory = nullptr;
    if (bytes >= kLargeBuffer) {
        memory = platform::allocate_large(bytes);
    } else {
        if (poolable(bytes)) memory = recycled_buffers().take(bytes);
        if (memory == nullptr) memory = std::malloc(bytes);
        if (memory == nullptr) throw std::bad_alloc();
    }
    return PixelBuffer(static_cast<std::uint8_t*>(memory), PixelBufferDeleter{bytes});
}

}  // namespace vistaloom
