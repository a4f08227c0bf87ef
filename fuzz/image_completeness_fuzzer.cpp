// SPDX-License-Identifier: GPL-2.0-or-later
// The completeness checks walk the structure of JPEG, PNG and BMP files
// themselves, so every byte of a damaged file reaches our own parsing.
#include <cstddef>
#include <cstdint>
#include <span>

#include "image_completeness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    vistaloom::jpeg_is_complete(file);
    vistaloom::png_is_complete(file);
    vistaloom::bmp_is_complete(file);
    return 0;
}
