// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "canvas.h"
#include "named_choice.h"
#include "covered_margins.h"

namespace vistaloom {

// Where the video is to be posted. `standard` is the file as it has always
// been written; every other destination writes a file made to play there
// (H.264 High at level 4.2, a key frame at least every 2 s, the picture
// within the place's bounds) at the fewest bits that keep the picture, or
// aimed at the place's largest file.
enum class Destination { standard, instagram, tiktok, youtube_shorts, x, line, small };

inline constexpr std::array<Destination, 7> ALL_DESTINATIONS = {
    Destination::standard, Destination::instagram, Destination::tiktok,
    Destination::youtube_shorts, Destination::x, Destination::line, Destination::small};

// "standard", "instagram", "tiktok", "youtube-shorts", "x", "line", "small".
constexpr std::string_view name_of(Destination destination) {
    switch (destination) {
        case Destination::instagram: return "instagram";
        case Destination::tiktok: return "tiktok";
        case Destination::youtube_shorts: return "youtube-shorts";
        case Destination::x: return "x";
        case Destination::line: return "line";
        case Destination::small: return "small";
        case Destination::standard: break;
    }
    return "standard";
}

// The destination named exactly as name_of gives it; none for anything else.
constexpr std::optional<Destination> parse_destination(std::string_view name) {
    return parse_named_choice(name, ALL_DESTINATIONS);
}

// What a destination accepts, as data/destinations.tsv gives it (compiled
// into the program). A limit left out is no limit.
struct DestinationLimits {
    std::optional<double> longest_seconds;
    std::optional<std::int64_t> largest_bytes;
    // The largest picture of a wide video, and of a tall or square one.
    std::optional<CanvasSize> landscape_bounds;
    std::optional<CanvasSize> portrait_bounds;
    int highest_fps = 60;
    std::string source;  // where the limits come from
    // The loudness the place plays sound at (integrated, LUFS) and the
    // highest true peak it takes (dBTP), with where they come from; none
    // where the file is left as it is.
    std::optional<double> loudness_lufs;
    double true_peak_dbtp = -1;
    std::string loudness_source;
    // What the place's app lays over a tall video shown full screen:
    // captions, date stamps and cards keep clear of it.
    CoveredMargins covered;
    std::string covered_source;  // where the margins come from
};

const DestinationLimits& limits_of(Destination destination);

// Whether a video of `seconds` may be posted there.
bool fits_length(Destination destination, double seconds);

// The size of the picture written for a canvas: the canvas itself when it
// is within the bounds of its orientation, else the canvas scaled as a
// whole to fit them, aspect kept, both sides even.
CanvasSize picture_size(Destination destination, CanvasSize canvas);

// About how large the file of a video of `seconds` will be, in bytes, from
// the bit rates it is written at (the sound's included when it has any).
// The file as `standard` writes it has no set bit rate: none.
std::optional<std::int64_t> expected_file_bytes(Destination destination, CanvasSize canvas,
                                                double seconds, bool with_sound);

}  // namespace vistaloom
