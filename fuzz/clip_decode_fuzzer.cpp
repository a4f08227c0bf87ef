// SPDX-License-Identifier: GPL-2.0-or-later
// A video clip through the clip decoder: opening (FFmpeg's demuxers and
// decoders behind the clip's format rules), the display matrix, frames by
// their timestamps forward and back, colour conversion, tone mapping and
// fitting. Bytes in, pictures of the asked size or a clean EngineError out.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include <vistaloom/engine_error.h>
#include "clip_reader.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static vistaloom::fuzz::FuzzInputFile input("clip.mp4");
    const std::string& path = input.write(data, size);
    constexpr int side = 48;
    try {
        vistaloom::ClipReader reader(path, {vistaloom::ClipPicture::Shape::fit, side, side});
        // A few seconds bound the work a tiny file can announce.
        const double end = std::min(reader.info().seconds, 2.0);
        for (const double t : {0.0, end / 3, end, end / 2}) {
            const vistaloom::FramePtr picture = reader.picture_at(t);
            if (picture->width() != side || picture->height() != side)
                throw std::logic_error("a picture of another size than asked");
        }
    } catch (const vistaloom::EngineError&) {
        // A clean refusal is a correct answer to damaged bytes.
    }
    return 0;
}
