// SPDX-License-Identifier: GPL-2.0-or-later
// A photo read as a Motion Photo: its XMP through exiv2, Samsung's marker,
// a HEIF file's boxes, and the video where they say it lies read through
// the clip decoder over that byte range. Bytes in, a still or a video that
// lies within the file and plays, never a failure.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include <vistaloom/engine_error.h>
#include <vistaloom/moving_photo.h>
#include "clip_reader.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static vistaloom::fuzz::FuzzInputFile input("photo.jpg");
    const std::string& path = input.write(data, size);
    const vistaloom::MovingPhoto photo = vistaloom::check_moving_photo(path);
    if (!photo.plays()) return 0;
    if (photo.video_path != path) throw std::logic_error("a Motion Photo's video in another file");
    if (photo.video_offset > size || photo.video_length > size - photo.video_offset)
        throw std::logic_error("a video said to lie past the file's end");
    constexpr int side = 32;
    try {
        vistaloom::ClipReader reader(path, {vistaloom::ClipPicture::Shape::fit, side, side}, {},
                                     {photo.video_offset, photo.video_length});
        const double end = std::min(reader.info().seconds, 1.0);
        for (const double t : {0.0, end, end / 2}) {
            const vistaloom::FramePtr picture = reader.picture_at(t);
            if (picture->width() != side || picture->height() != side)
                throw std::logic_error("a picture of another size than asked");
        }
    } catch (const vistaloom::EngineError&) {
        // Damage past the first frame is refused cleanly.
    }
    return 0;
}
