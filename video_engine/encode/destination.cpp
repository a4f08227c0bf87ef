// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/destination.h>

#include <algorithm>
#include <cmath>

#include <vistaloom/frame_rate.h>
#include "aac_bit_rate.h"
#include "destination_table.h"
#include "video_encoding.h"

namespace vistaloom {
namespace {

// The nearest even number, at least 2.
int even(double length) { return std::max(2, static_cast<int>(std::lround(length / 2)) * 2); }

}  // namespace

const DestinationLimits& limits_of(Destination destination) {
    static const DestinationTable table = parse_destination_table(DESTINATION_TABLE_TEXT);
    return table.at(static_cast<std::size_t>(destination));
}

bool fits_length(Destination destination, double seconds) {
    const std::optional<double> longest = limits_of(destination).longest_seconds;
    return !longest || seconds <= *longest;
}

CanvasSize picture_size(Destination destination, CanvasSize canvas) {
    const DestinationLimits& limits = limits_of(destination);
    const std::optional<CanvasSize> bounds =
        canvas.width > canvas.height ? limits.landscape_bounds : limits.portrait_bounds;
    if (!bounds || (canvas.width <= bounds->width && canvas.height <= bounds->height)) return canvas;
    const double across = static_cast<double>(bounds->width) / canvas.width;
    const double down = static_cast<double>(bounds->height) / canvas.height;
    // The tighter bound is met exactly; the other side keeps the aspect,
    // rounded to even, which a bound of even sides still holds.
    if (across <= down) return {bounds->width, std::min(bounds->height, even(canvas.height * across))};
    return {std::min(bounds->width, even(canvas.width * down)), bounds->height};
}

std::optional<std::int64_t> expected_file_bytes(Destination destination, CanvasSize canvas,
                                                double seconds, bool with_sound) {
    if (destination == Destination::standard) return std::nullopt;
    const CanvasSize picture = picture_size(destination, canvas);
    // The bit rates do not depend on the frame rate.
    const VideoEncoding encoding = encoding_for(destination, picture, VIDEO_FPS, seconds, with_sound);
    const std::int64_t video_rate = std::min(encoding.expected_bit_rate, encoding.max_bit_rate);
    const double bits = (static_cast<double>(video_rate) + (with_sound ? AAC_BIT_RATE : 0)) * seconds;
    return static_cast<std::int64_t>(bits / 8);
}

}  // namespace vistaloom
