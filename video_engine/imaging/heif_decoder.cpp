// SPDX-License-Identifier: GPL-2.0-or-later
#include "heif_decoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <vistaloom/engine_error.h>
#include <vistaloom/source_location.h>
#include "parallel.h"
#include "pixel_copy.h"
#include "reduced_hevc_decode.h"

namespace vistaloom {
namespace {

// libheif's code tells exhausted memory and a picture it has no decoder
// for (a codec or a feature it lacks) from a damaged file. Its security
// limits come under memory too, but here they only stop a file whose
// picture is far larger than it announces: a damaged one.
ErrorKind kind_of(const heif_error& error) {
    switch (error.code) {
    case heif_error_Memory_allocation_error:
        return error.subcode == heif_suberror_Security_limit_exceeded ? ErrorKind::image_undecodable
                                                                      : ErrorKind::out_of_memory;
    case heif_error_Unsupported_filetype:
    case heif_error_Unsupported_feature: return ErrorKind::image_unsupported;
    default: return ErrorKind::image_undecodable;
    }
}

[[noreturn]] void fail(const std::string& path, const std::string& what, const heif_error& error,
                       SourceLocation where = SourceLocation::current()) {
    throw EngineError(kind_of(error), path, what + " (" + error.message + ")", where);
}

// The interleaved plane of a decoded image and its row length in bytes.
const std::uint8_t* interleaved_plane(const heif_image* image, int& stride) {
    return heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
}

RgbImage copy_rows(const heif_image* image, int width, int height) {
    int stride = 0;
    const std::uint8_t* plane = interleaved_plane(image, stride);
    return copy_pixels({plane, width, height, stride});
}

// Samples of `bits` bits held in little-endian 16-bit words, each scaled to
// 0..255 and rounded to the nearest level (not cut to the top 8 bits).
RgbImage round_to_8_bits(const heif_image* image, int width, int height, int bits) {
    const unsigned top = (1u << bits) - 1;
    std::vector<std::uint8_t> level(top + 1);
    for (unsigned value = 0; value <= top; ++value) {
        level[value] = static_cast<std::uint8_t>((value * 255 + top / 2) / top);
    }
    int stride = 0;
    const std::uint8_t* plane = interleaved_plane(image, stride);
    RgbImage result(width, height);
    parallel_for(height, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* in = plane + static_cast<std::ptrdiff_t>(y) * stride;
            std::uint8_t* out = result.row(y);
            for (int i = 0; i < 3 * width; ++i) {
                const unsigned value = in[2 * i] | unsigned{in[2 * i + 1]} << 8;
                out[i] = level[std::min(value, top)];
            }
        }
    });
    return result;
}

// Nothing much larger than the announced picture (on which the pixel limit
// was checked) may be decoded: a damaged grid can describe a canvas of
// hundreds of megapixels behind a small announced size, and libheif would
// fill all of it before the sizes could be compared; only the coded size's
// margin is allowed (CODING_BLOCK_MARGIN).

// The picture of `handle` as shown, in 8-bit RGB, which must be
// `expected_width` × `expected_height` (the size its header announces).
RgbImage decode_handle(const std::string& path, heif_image_handle* handle, int expected_width,
                       int expected_height) {
    const bool deep = heif_image_handle_get_luma_bits_per_pixel(handle) > 8;
    // Asking for RGB without alpha leaves the stored colours as they are.
    heif_image* decoded = nullptr;
    const heif_error error =
        heif_decode_image(handle, &decoded, heif_colorspace_RGB,
                          deep ? heif_chroma_interleaved_RRGGBB_LE : heif_chroma_interleaved_RGB, nullptr);
    const HeifPtr<heif_image> image(decoded);
    if (error.code != heif_error_Ok) fail(path, "the image cannot be decoded", error);

    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    const int bits = heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved);
    if (width <= 0 || height <= 0 || !heif_image_has_channel(image.get(), heif_channel_interleaved)) {
        throw EngineError(ErrorKind::image_undecodable, path,
                          "the image cannot be decoded (it has no pixels)");
    }
    // The coded picture can disagree with the size the file's header
    // announces, which the pixel limit was checked against: such a file is
    // damaged.
    if (width != expected_width || height != expected_height) {
        throw EngineError(ErrorKind::image_undecodable, path,
                          "the HEIF file is damaged (its picture is " + std::to_string(width) +
                              " × " + std::to_string(height) + " pixels, not the " +
                              std::to_string(expected_width) + " × " +
                              std::to_string(expected_height) + " it announces)");
    }
    return bits > 8 ? round_to_8_bits(image.get(), width, height, bits)
                    : copy_rows(image.get(), width, height);
}

// Bytes a pixel of an HEVC decode holds at its peak, counted by allocation:
// libheif 1.15 makes planar RGB of libde265's planes, then interleaves it
// (6), or holds its interleaved RGB beside the 8-bit copy decode_handle
// returns (also 6); whole pictures and grids alike. Deeper samples pass
// through 16-bit planes and RGB of each kind (18). AV1's decoders hold more,
// by how many threads they run.
constexpr std::uint64_t kBytesPerPixel = 6;
constexpr std::uint64_t kDeepBytesPerPixel = 18;
// The decoder's context and tables, whatever the picture's size.
constexpr std::uint64_t kDecoderBytes = 128 << 10;

std::uint64_t decoding_cost(const heif_image_handle* handle) {
    const bool deep = heif_image_handle_get_luma_bits_per_pixel(handle) > 8;
    const auto pixels = static_cast<std::uint64_t>(std::max(0, heif_image_handle_get_width(handle))) *
                        static_cast<std::uint64_t>(std::max(0, heif_image_handle_get_height(handle)));
    return kDecoderBytes + pixels * (deep ? kDeepBytesPerPixel : kBytesPerPixel);
}

}  // namespace

bool is_heif(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data() + 4, "ftyp", 4) == 0 &&
           heif_check_filetype(bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), 1024))) !=
               heif_filetype_no;
}

HeifImage::HeifImage(const std::string& path, std::span<const std::uint8_t> bytes)
    : path_(path), bytes_(bytes), context_(heif_context_alloc()) {
    if (!context_)
        throw EngineError(ErrorKind::out_of_memory, path, "the HEIF reader cannot be started");
    heif_error error = heif_context_read_from_memory_without_copy(context_.get(), bytes.data(),
                                                                  bytes.size(), nullptr);
    if (error.code != heif_error_Ok) fail(path, "the HEIF file is damaged or incomplete", error);
    heif_image_handle* handle = nullptr;
    error = heif_context_get_primary_image_handle(context_.get(), &handle);
    handle_.reset(handle);
    if (error.code != heif_error_Ok) fail(path, "the HEIF file holds no readable image", error);
}

const std::optional<HevcLayout>& HeifImage::layout() const {
    if (layout_) return *layout_;
    // Read from the boxes only where libheif, which checked them, shows the
    // picture alike.
    std::optional<HevcLayout> read = read_hevc_layout(bytes_);
    if (read) {
        const bool turned = swaps_sides(read->orientation);
        if ((turned ? read->height : read->width) != width() || (turned ? read->width : read->height) != height())
            read.reset();
    }
    return layout_.emplace(std::move(read));
}

int HeifImage::width() const { return heif_image_handle_get_width(handle_.get()); }

int HeifImage::height() const { return heif_image_handle_get_height(handle_.get()); }

RgbImage HeifImage::decode() const {
    heif_context_set_maximum_image_size_limit(
        context_.get(), std::max(width(), height()) + CODING_BLOCK_MARGIN);
    return decode_handle(path_, handle_.get(), width(), height());
}

HeifPtr<heif_image_handle> HeifImage::thumbnail(int min_long_side) const {
    const int count = heif_image_handle_get_number_of_thumbnails(handle_.get());
    if (count <= 0) return nullptr;
    std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
    heif_image_handle_get_list_of_thumbnail_IDs(handle_.get(), ids.data(), count);
    HeifPtr<heif_image_handle> chosen;
    for (const heif_item_id id : ids) {
        heif_image_handle* raw = nullptr;
        if (heif_image_handle_get_thumbnail(handle_.get(), id, &raw).code != heif_error_Ok) continue;
        HeifPtr<heif_image_handle> thumbnail(raw);
        const int w = heif_image_handle_get_width(thumbnail.get()), h = heif_image_handle_get_height(thumbnail.get());
        // Shown as the primary is: the same shape to within a pixel or two.
        const bool same_shape = std::abs(static_cast<long long>(w) * height() - static_cast<long long>(h) * width()) <=
                                2LL * std::max(width(), height());
        if (!same_shape || std::max(w, h) < min_long_side || std::max(w, h) >= std::max(width(), height())) continue;
        if (!chosen || w < heif_image_handle_get_width(chosen.get())) chosen = std::move(thumbnail);
    }
    return chosen;
}

bool HeifImage::has_thumbnail(int min_long_side) const { return thumbnail(min_long_side) != nullptr; }

std::optional<RgbImage> HeifImage::decode_thumbnail(int min_long_side) const {
    const HeifPtr<heif_image_handle> chosen = thumbnail(min_long_side);
    if (!chosen) return std::nullopt;
    heif_context_set_maximum_image_size_limit(
        context_.get(), std::max(heif_image_handle_get_width(chosen.get()), heif_image_handle_get_height(chosen.get())) +
                            CODING_BLOCK_MARGIN);
    try {
        return decode_handle(path_, chosen.get(), heif_image_handle_get_width(chosen.get()),
                             heif_image_handle_get_height(chosen.get()));
    } catch (const EngineError&) {
        return std::nullopt;
    }
}

std::uint64_t HeifImage::decode_cost() const { return decoding_cost(handle_.get()); }

std::uint64_t HeifImage::thumbnail_decode_cost(int min_long_side) const {
    const HeifPtr<heif_image_handle> chosen = thumbnail(min_long_side);
    return chosen ? decoding_cost(chosen.get()) : decode_cost();
}

int HeifImage::reduction(PixelSize shown_at_least) const {
    return layout() ? hevc_reduction(*layout(), shown_at_least) : 1;
}

RgbImage HeifImage::decode_reduced(int factor, int threads) const {
    return decode_reduced_hevc(path_, *layout(), factor, threads);
}

std::uint64_t HeifImage::reduced_decode_cost(int factor, int threads) const {
    return reduced_hevc_decode_cost(*layout(), factor, threads);
}

std::vector<std::uint8_t> HeifImage::exif(std::size_t max_size) const {
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_metadata_block_IDs(handle_.get(), "Exif", &id, 1) < 1) return {};
    const std::size_t size = heif_image_handle_get_metadata_size(handle_.get(), id);
    if (size < 4 || size > max_size) return {};
    std::vector<std::uint8_t> item(size);
    if (heif_image_handle_get_metadata(handle_.get(), id, item.data()).code != heif_error_Ok) return {};
    // A big-endian count of bytes between the offset itself and the header.
    const std::size_t to_header = std::size_t{item[0]} << 24 | std::size_t{item[1]} << 16 |
                                  std::size_t{item[2]} << 8 | item[3];
    if (to_header > size - 4) return {};
    item.erase(item.begin(), item.begin() + 4 + static_cast<std::ptrdiff_t>(to_header));
    return item;
}

}  // namespace vistaloom
