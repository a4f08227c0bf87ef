// SPDX-License-Identifier: GPL-2.0-or-later
#include "hevc_decoder.h"

#include <libde265/de265.h>

#include <memory>

#include <vistaloom/engine_error.h>

namespace vistaloom {
namespace {

struct DecoderDeleter {
    void operator()(de265_decoder_context* decoder) const { de265_free_decoder(decoder); }
};
using Decoder = std::unique_ptr<de265_decoder_context, DecoderDeleter>;

// The decoded picture, handed back to the decoder when it is done with.
struct PictureRelease {
    void operator()(de265_decoder_context* decoder) const { de265_release_next_picture(decoder); }
};

[[noreturn]] void fail(const std::string& path, de265_error error) {
    throw EngineError(error == DE265_ERROR_OUT_OF_MEMORY ? ErrorKind::out_of_memory : ErrorKind::image_undecodable,
                      path, std::string("the image cannot be decoded (") + de265_get_error_text(error) + ")");
}

[[noreturn]] void fail(const std::string& path, const std::string& reason) {
    throw EngineError(ErrorKind::image_undecodable, path, "the image cannot be decoded (" + reason + ")");
}

// What libde265 holds for each pixel, counted by allocation on tiles of
// 512 × 512 and pictures of 3 and 12 megapixels, with a sixth more: its
// picture's samples (1.5 bytes at 4:2:0 and 8 bits, twice that deeper),
// what it keeps of each block for prediction and deblocking, and with its
// sample-adaptive offset a copy of the picture to filter from (measured
// 3.84 and 2.85 bytes at 8 bits, 6.34 and 4.35 deeper).
constexpr double kBytesPerPixel = 4.5;
constexpr double kDeepBytesPerPixel = 7.5;
constexpr double kUnfilteredBytesPerPixel = 3.25;
constexpr double kUnfilteredDeepBytesPerPixel = 5;
// Its context and tables, whatever the picture.
constexpr std::uint64_t kDecoderBytes = 256 << 10;
// Its threads' pool and tasks, however many they are (0.9 MB measured).
constexpr std::uint64_t kThreadsBytes = 1 << 20;

}  // namespace

void decode_hevc(const std::string& path, const HevcLayout& layout, const CodedHevc& coded, HevcDecoding how,
                 const std::function<void(const HevcPlanes&)>& use) {
    const Decoder decoder(de265_new_decoder());
    if (!decoder) throw EngineError(ErrorKind::out_of_memory, path, "the HEVC decoder cannot be started");
    de265_set_parameter_bool(decoder.get(), DE265_DECODER_PARAM_DISABLE_DEBLOCKING, !how.loop_filters);
    de265_set_parameter_bool(decoder.get(), DE265_DECODER_PARAM_DISABLE_SAO, !how.loop_filters);
    if (how.threads > 1 && !de265_isOK(de265_start_worker_threads(decoder.get(), how.threads))) {
        throw EngineError(ErrorKind::out_of_threads, path, "the HEVC decoder's threads cannot be started");
    }
    for (const std::span<const std::uint8_t> unit : coded.nal_units) {
        const de265_error error =
            de265_push_NAL(decoder.get(), unit.data(), static_cast<int>(unit.size()), 0, nullptr);
        if (!de265_isOK(error)) fail(path, error);
    }
    if (const de265_error error = de265_flush_data(decoder.get()); !de265_isOK(error)) fail(path, error);

    // One picture comes out once its units are decoded; a damaged stream
    // that never gives one is stopped rather than spun on.
    const de265_image* picture = nullptr;
    int more = 1;
    for (std::size_t round = 0; more && !picture; ++round) {
        if (round > 16 * coded.nal_units.size() + 64) fail(path, "no picture comes out");
        const de265_error error = de265_decode(decoder.get(), &more);
        if (!de265_isOK(error)) fail(path, error);
        picture = de265_get_next_picture(decoder.get());
    }
    if (!picture) fail(path, "the data holds no picture");
    const std::unique_ptr<de265_decoder_context, PictureRelease> release(decoder.get());

    HevcPlanes planes;
    planes.width = de265_get_image_width(picture, 0);
    planes.height = de265_get_image_height(picture, 0);
    planes.bits = de265_get_bits_per_pixel(picture, 0);
    planes.chroma_format = static_cast<int>(de265_get_chroma_format(picture));
    planes.coding = {de265_get_image_matrix_coefficients(picture), de265_get_image_full_range_flag(picture) != 0};
    if (planes.width != coded.width || planes.height != coded.height) {
        throw EngineError(ErrorKind::image_undecodable, path,
                          "the HEIF file is damaged (its picture is " + std::to_string(planes.width) + " × " +
                              std::to_string(planes.height) + " pixels, not the " + std::to_string(coded.width) +
                              " × " + std::to_string(coded.height) + " it announces)");
    }
    if (planes.bits != layout.bits || planes.chroma_format != layout.chroma_format ||
        (planes.chroma_format != 0 && de265_get_bits_per_pixel(picture, 1) != planes.bits)) {
        fail(path, "its samples are not as its configuration announces");
    }
    for (int channel = 0; channel < (planes.chroma_format == 0 ? 1 : 3); ++channel) {
        const auto c = static_cast<std::size_t>(channel);
        planes.planes[c] = de265_get_image_plane(picture, channel, &planes.strides[c]);
        if (!planes.planes[c]) fail(path, "a plane is missing");
    }
    use(planes);
}

std::uint64_t hevc_decode_cost(const HevcLayout& layout, const CodedHevc& coded, HevcDecoding how) {
    const double pixels = double(coded.width) * double(coded.height);
    const bool deep = layout.bits > 8;
    const double per_pixel = how.loop_filters ? (deep ? kDeepBytesPerPixel : kBytesPerPixel)
                                              : (deep ? kUnfilteredDeepBytesPerPixel : kUnfilteredBytesPerPixel);
    return kDecoderBytes + (how.threads > 1 ? kThreadsBytes : 0) + coded.coded_bytes +
           static_cast<std::uint64_t>(pixels * per_pixel);
}

}  // namespace vistaloom
