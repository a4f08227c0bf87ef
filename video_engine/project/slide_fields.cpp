// SPDX-License-Identifier: GPL-2.0-or-later
// The fields of a slide line after its caption, one row each: a setting of
// Slide that a story keeps is one more row here.
#include "slide_fields.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <vistaloom/project_file.h>

namespace vistaloom {
namespace {

// A point in a clip's own time: a plain decimal number of seconds, from 0.
bool read_clip_point(std::string_view value, std::optional<double>& point) {
    const std::optional<double> seconds = parse_plain_decimal(value);
    if (!seconds || !std::isfinite(*seconds)) return false;
    point = *seconds;
    return true;
}

std::optional<std::string> clip_point_text(const std::optional<double>& point) {
    if (!point) return std::nullopt;
    return decimal_text(*point);
}

const std::array<SlideLineField, 4> SLIDE_FIELDS = {{
    // A moving photo shown as its still even where the slideshow plays moving photos.
    {"still", true,
     [](std::string_view, Slide& slide) {
         slide.keep_still = true;
         return true;
     },
     [](const Slide& slide) { return slide.keep_still ? std::optional<std::string>("") : std::nullopt; }},
    // The part of a clip (or of a moving photo's video) that plays: its in
    // and out points, in seconds of its own time.
    {"in", false, [](std::string_view value, Slide& slide) { return read_clip_point(value, slide.clip_in); },
     [](const Slide& slide) { return clip_point_text(slide.clip_in); }},
    {"out", false, [](std::string_view value, Slide& slide) { return read_clip_point(value, slide.clip_out); },
     [](const Slide& slide) { return clip_point_text(slide.clip_out); }},
    // A clip's own sound, where the video keeps clips' sound.
    {"sound", false,
     [](std::string_view value, Slide& slide) {
         if (value != "on" && value != "off") return false;
         slide.clip_sound = value == "on";
         return true;
     },
     [](const Slide& slide) { return slide.clip_sound ? std::nullopt : std::optional<std::string>("off"); }},
}};

}  // namespace

std::span<const SlideLineField> slide_fields() { return SLIDE_FIELDS; }

SlideFieldReading read_slide_field(std::string_view field, std::vector<std::string_view>& seen, Slide& slide) {
    const std::size_t equals = field.find('=');
    const bool is_switch = equals == std::string_view::npos;
    const std::string_view key = field.substr(0, equals);
    const std::string_view value = is_switch ? std::string_view() : field.substr(equals + 1);
    const auto row = std::ranges::find_if(SLIDE_FIELDS, [&](const SlideLineField& row) {
        return row.key == key && row.is_switch == is_switch;
    });
    if (row == SLIDE_FIELDS.end() || std::ranges::find(seen, key) != seen.end()) return SlideFieldReading::unknown;
    seen.push_back(row->key);
    return row->read(value, slide) ? SlideFieldReading::read : SlideFieldReading::refused;
}

std::vector<std::string> slide_field_texts(const Slide& slide) {
    std::vector<std::string> texts;
    for (const SlideLineField& row : SLIDE_FIELDS) {
        const std::optional<std::string> value = row.write(slide);
        if (!value) continue;
        texts.push_back(row.is_switch ? std::string(row.key) : std::string(row.key) + "=" + *value);
    }
    return texts;
}

}  // namespace vistaloom
