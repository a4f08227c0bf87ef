// SPDX-License-Identifier: GPL-2.0-or-later
// HEIC and AVIF files through libheif as the engine reads them: the
// structure (brands, boxes, transforms), the size check and the decoding of
// the primary image, straight from memory; and a HEIC's boxes as read here
// for a picture reduced from its planes (a grid's tiles, its turn), reduced
// by the most its size allows. Bytes in, upright 8-bit pixels or a clean
// EngineError out.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include <vistaloom/engine_error.h>
#include "heif_decoder.h"
#include "image_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (!vistaloom::is_heif(bytes)) return 0;
    try {
        const vistaloom::HeifImage heif("fuzz.heic", bytes);
        // As the decoding entry does: nothing beyond the limit is decoded.
        if (static_cast<long long>(heif.width()) * heif.height() > vistaloom::kMaxImagePixels) {
            return 0;
        }
        if (const int factor = heif.reduction({1, 1}); factor > 1) {
            const vistaloom::RgbImage reduced = heif.decode_reduced(factor, 1);
            if (reduced.width() * factor != heif.width() || reduced.height() * factor != heif.height()) {
                throw std::logic_error("a reduced picture of another size than its reduction gives");
            }
        }
        const vistaloom::RgbImage pixels = heif.decode();
        if (pixels.width() != heif.width() || pixels.height() != heif.height()) {
            throw std::logic_error("decoded pixels of another size than announced");
        }
    } catch (const vistaloom::EngineError&) {
        // A clean refusal is a correct answer to damaged bytes.
    }
    return 0;
}
