#include "pixel_buffer.h"

#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace vistaloom {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// glibc's largest threshold for serving a request from its reusable heap.
constexpr std::size_t kLargeBuffer = std::size_t{32} << 20;

}  // namespace

void PixelBufferDeleter::operator()(std::uint8_t* pixels) const noexcept { std::free(pixels); }

PixelBuffer allocate_pixels(std::size_t bytes) {
    if (bytes == 0) return nullptr;
    void* memory = nullptr;
    if (bytes >= kLargeBuffer) {
        if (posix_memalign(&memory, kHugePage, bytes) != 0) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        // Only advice: where huge pages are off or unavailable nothing changes.
        madvise(memory, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
#endif
    } else {
        memory = std::malloc(bytes);
        if (memory == nullptr) throw std::bad_alloc();
    }
    return PixelBuffer(static_cast<std::uint8_t*>(memory));
}

}  // namespace vistaloom
