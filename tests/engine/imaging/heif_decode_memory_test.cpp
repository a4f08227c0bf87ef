// SPDX-License-Identifier: GPL-2.0-or-later
// What a HEIF decode holds at its peak, counted by this program's own
// allocator, against what ImageFile::decode_cost says it holds, which is
// what a camera roll's readers take from the memory budget: never less, and
// not much more. A program of its own, as it replaces malloc for all of it.
#include <gtest/gtest.h>

#include <malloc.h>

#include <QImage>

#include <atomic>
#include <cstdlib>
#include <span>
#include <string>

#include "image_decoder.h"
#include "support/heif_files.h"
#include "support/test_images.h"

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {

std::atomic<std::int64_t> live{0}, peak{0};

void* counted(void* block) {
    if (block) {
        const std::int64_t now = live += static_cast<std::int64_t>(malloc_usable_size(block));
        for (std::int64_t seen = peak; now > seen && !peak.compare_exchange_weak(seen, now);) {
        }
    }
    return block;
}

void uncount(void* block) {
    if (block) live -= static_cast<std::int64_t>(malloc_usable_size(block));
}

}  // namespace

extern "C" {
void* malloc(std::size_t size) noexcept { return counted(__libc_malloc(size)); }
void* calloc(std::size_t count, std::size_t size) noexcept { return counted(__libc_calloc(count, size)); }
void* realloc(void* block, std::size_t size) noexcept {
    uncount(block);
    void* moved = __libc_realloc(block, size);
    return counted(moved ? moved : (size == 0 ? nullptr : block));
}
void free(void* block) noexcept {
    uncount(block);
    __libc_free(block);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept { return counted(__libc_memalign(alignment, size)); }
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    return counted(__libc_memalign(alignment, size));
}
int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
    void* aligned = counted(__libc_memalign(alignment, size));
    if (!aligned) return ENOMEM;
    *block = aligned;
    return 0;
}
}

namespace vistaloom {
namespace {

using namespace test_support;

// The most `work` holds at once beyond what was held before it.
template <typename Work>
std::int64_t peak_of(Work&& work) {
    const std::int64_t before = live;
    peak = before;
    work();
    return peak - before;
}

struct MemoryCase {
    const char* name;
    int bits;
    int orientation;
    int grid_tile;  // 0: one coded picture
    int thumbnail_side;
    HeifReduction reduction;
    PixelSize need;  // at margin 1; the whole picture when empty
    int threads = 1;
};

void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.name; }

class HeifDecodeMemory : public testing::TestWithParam<MemoryCase> {};

TEST_P(HeifDecodeMemory, HoldsAtMostWhatItsCostSays) {
    const MemoryCase& c = GetParam();
    HeifEncoding encoding;
    encoding.orientation = c.orientation;
    encoding.grid_tile = c.grid_tile;
    encoding.thumbnail_side = c.thumbnail_side;
    encoding.quality = 60;
    // 3 megapixels of a photo's detail: 4 × 3 tiles of 512.
    const QByteArray file = encode_heif(heif_picture(photo_like_qimage(2048, 1536), c.bits), encoding);
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(file.constData()), static_cast<std::size_t>(file.size()));
    ImageFile image(c.name, bytes);
    const SizeNeed need = c.need.width > 0 ? SizeNeed([&](PixelSize) { return c.need; }) : SizeNeed();
    const auto cost = static_cast<std::int64_t>(image.decode_cost(need, 1, c.reduction, c.threads));

    const std::int64_t held = peak_of([&] { image.decode(need, 1, c.reduction, c.threads); });
    RecordProperty("held_bytes", std::to_string(held));
    RecordProperty("cost_bytes", std::to_string(cost));
    EXPECT_LE(held, cost);
    // Within a quarter and a few hundred kilobytes of the decoder's tables.
    EXPECT_LE(cost, held + held / 4 + (512 << 10));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeifDecodeMemory,
    // Reduced by 4 to 512 × 384 for 320 × 240, by 8 for 160 × 120.
    testing::Values(MemoryCase{"grid_reduced", 8, 1, 512, 0, HeifReduction::planar, {320, 240}},
                    MemoryCase{"grid_ten_bit_reduced", 10, 1, 512, 0, HeifReduction::planar, {320, 240}},
                    MemoryCase{"grid_turned_reduced", 8, 6, 512, 0, HeifReduction::planar, {320, 240}},
                    MemoryCase{"grid_reduced_by_eight", 8, 1, 512, 0, HeifReduction::planar, {160, 120}},
                    MemoryCase{"single_reduced", 8, 1, 0, 0, HeifReduction::planar, {320, 240}},
                    MemoryCase{"single_ten_bit_reduced", 10, 1, 0, 0, HeifReduction::planar, {320, 240}},
                    MemoryCase{"single_reduced_on_four_threads", 8, 1, 0, 0, HeifReduction::planar, {320, 240}, 4},
                    MemoryCase{"single_reduced_by_eight", 8, 1, 0, 0, HeifReduction::planar, {160, 120}},
                    MemoryCase{"single_ten_bit_reduced_by_eight", 10, 1, 0, 0, HeifReduction::planar, {160, 120}},
                    MemoryCase{"single_reduced_by_eight_on_four_threads", 8, 1, 0, 0, HeifReduction::planar, {160, 120}, 4},
                    MemoryCase{"thumbnail", 8, 1, 512, 320, HeifReduction::planar, {320, 240}},
                    MemoryCase{"grid_whole", 8, 1, 512, 0, HeifReduction::thumbnail, {320, 240}},
                    MemoryCase{"grid_turned_whole", 8, 6, 512, 0, HeifReduction::thumbnail, {}},
                    MemoryCase{"single_whole", 8, 1, 0, 0, HeifReduction::thumbnail, {}},
                    MemoryCase{"single_ten_bit_whole", 10, 1, 0, 0, HeifReduction::thumbnail, {}},
                    MemoryCase{"grid_ten_bit_whole", 10, 1, 512, 0, HeifReduction::thumbnail, {}}),
    [](const testing::TestParamInfo<MemoryCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vistaloom
