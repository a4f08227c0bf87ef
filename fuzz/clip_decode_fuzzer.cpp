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
    const auto check = [&](const vistaloom::FramePtr& picture) {
        if (picture->width() != side || picture->height() != side)
            throw std::logic_error("a picture of another size than asked");
    };
    try {
        vistaloom::ClipReader reader(path, {vistaloom::ClipPicture::Shape::fit, side, side});
        // A few seconds bound the work a tiny file can announce.
        const double end = std::min(reader.info().seconds, 2.0);
        for (const double t : {0.0, end / 3, end, end / 2}) check(reader.picture_at(t));
        // As a video asks: whole frames of its rate, up to the end of its
        // run and past it (the decoder closed), again, and back.
        constexpr int fps = 24;
        const int frames = static_cast<int>(end * fps);
        vistaloom::ClipReader played(path, {vistaloom::ClipPicture::Shape::fill, side, side},
                                     {fps, static_cast<double>(frames) / fps});
        for (const int k : {0, 1, 3, 2, frames / 2, frames - 1, frames, frames + 2, 1, 0})
            check(played.picture_at(static_cast<double>(std::max(0, k)) / fps));
    } catch (const vistaloom::EngineError&) {
        // A clean refusal is a correct answer to damaged bytes.
    }
    return 0;
}
