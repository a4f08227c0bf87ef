// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/pixel_buffer.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "fault_injection.h"
#include "memory_budget.h"
#include "pixel_bytes.h"
#include "platform.h"

namespace vistaloom {
namespace {

// glibc's largest threshold for serving a request from its reusable heap.
constexpr std::size_t kLargeBuffer = std::size_t{32} << 20;
// Enough for the frames a streamed video frees between two it makes; the
// memory budget counts them.
constexpr std::size_t kMaxPooledBytes = kRecycledPixelBytes;

constexpr bool kPoolEnabled = !platform::sanitized_build;

// Freed buffers waiting for a request of their exact size. When they would
// hold more than their share, the longest kept go back to the C library:
// those of sizes no longer asked for (a photo's decode, its fitting's
// scratch) make way for the frames being made now.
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

    // False when the buffer alone is larger than the pool; the caller then
    // frees the memory.
    bool give(void* memory, std::size_t bytes) {
        std::lock_guard lock(mutex_);
        if (bytes > kMaxPooledBytes) return false;
        std::size_t oldest = 0;
        while (pooled_bytes_ + bytes > kMaxPooledBytes) {
            pooled_bytes_ -= free_[oldest].first;
            std::free(free_[oldest++].second);
        }
        free_.erase(free_.begin(), free_.begin() + static_cast<std::ptrdiff_t>(oldest));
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

std::atomic<std::uint64_t> in_use_bytes{0};
std::atomic<std::uint64_t> most_bytes{0};

void count_allocation(std::size_t bytes) {
    const std::uint64_t now = in_use_bytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    std::uint64_t most = most_bytes.load(std::memory_order_relaxed);
    while (now > most && !most_bytes.compare_exchange_weak(most, now, std::memory_order_relaxed)) {
    }
}

}  // namespace

std::uint64_t pixel_bytes_in_use() { return in_use_bytes.load(std::memory_order_relaxed); }
std::uint64_t peak_pixel_bytes() { return most_bytes.load(std::memory_order_relaxed); }
void reset_peak_pixel_bytes() { most_bytes.store(pixel_bytes_in_use(), std::memory_order_relaxed); }

void PixelBufferDeleter::operator()(std::uint8_t* pixels) const noexcept {
    if (pixels == nullptr) return;
    in_use_bytes.fetch_sub(bytes, std::memory_order_relaxed);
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
    count_allocation(bytes);
    return PixelBuffer(static_cast<std::uint8_t*>(memory), PixelBufferDeleter{bytes});
}

}  // namespace vistaloom
