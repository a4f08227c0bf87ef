// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>

#include <vistaloom/canvas.h>
#include <vistaloom/slideshow.h>
#include "file_stamp.h"
#include "moving_slides.h"
#include "planned_video.h"
#include "process_image.h"

namespace vistaloom {

// The photos of an earlier plan that a new plan takes as they are, instead
// of decoding and fitting them again: those fitted on the same canvas, the
// same way (resize, framing, decoding margin), from files unchanged since.
// A change of words, timing, order or music is then planned in a moment.
// Reads only the earlier plan, which never changes: safe from any thread.
class EarlierPhotos {
public:
    EarlierPhotos() = default;
    EarlierPhotos(const PlannedVideo& earlier, const Slideshow& show, CanvasSize canvas, int decode_margin);

    // The photo of `slide` as the earlier plan fitted it, if it can serve
    // (for the same view path, or none),
    // with the stamp of the file it was decoded from and, for a moving
    // photo, the video the earlier plan found for it (load_motion takes it
    // while its own file is unchanged).
    struct Photo {
        FittedImage fitted;
        FileStamp stamp;
        std::optional<PhotoMotion> motion;
    };
    std::optional<Photo> find(const Slide& slide) const;

private:
    const PlannedVideo* earlier_ = nullptr;
    std::unordered_map<std::string, std::size_t> index_;  // path -> slide in video order
};

}  // namespace vistaloom
