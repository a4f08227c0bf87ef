// SPDX-License-Identifier: GPL-2.0-or-later
// The whole way of an image file into the video: the decoding entry (format
// sniffing, completeness checks, Qt's and libheif's decoders, orientation)
// and the fitting to a small canvas in both modes, with the search for faces
// in fill mode, and the thumbnail the window shows. Bytes in, a fitted frame or a clean EngineError out.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include <vistaloom/engine_error.h>
#include <vistaloom/thumbnails.h>
#include <vistaloom/video_engine.h>
#include "fuzz_input_file.h"

namespace {

// A small canvas keeps each run cheap; the decoding is the same.
const vistaloom::VideoEngine engine(54, 96);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static vistaloom::fuzz::FuzzInputFile input("image");
    const std::string& path = input.write(data, size);
    using vistaloom::Framing;
    for (const auto& [mode, framing] :
         {std::pair{"fit", Framing::center}, {"fill", Framing::center}, {"fill", Framing::faces}}) {
        try {
            const vistaloom::FramePtr frame = engine.process_image(path, mode, framing);
            if (frame->width() != 54 || frame->height() != 96) {
                throw std::logic_error("a fitted frame of the wrong size");
            }
        } catch (const vistaloom::EngineError&) {
            // A clean refusal is a correct answer to damaged bytes.
        }
    }
    try {
        const vistaloom::RgbImage thumbnail = vistaloom::decode_thumbnail(path, 40, 30);
        if (thumbnail.width() > 40 || thumbnail.height() > 30) {
            throw std::logic_error("a thumbnail beyond its bounds");
        }
    } catch (const vistaloom::EngineError&) {
    }
    return 0;
}
