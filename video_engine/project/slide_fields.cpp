// SPDX-License-Identifier: GPL-2.0-or-later
// The fields of a slide line after its caption, one row each: a setting of
// Slide that a story keeps is one more row here.
#include "slide_fields.h"

#include <algorithm>
#include <array>

namespace vistaloom {
namespace {

// A caption's own choice of the slide, by its name; left out when the
// slide takes the video's.
template <auto Member, auto& All>
constexpr SlideLineField caption_field(std::string_view key) {
    return {key, false,
            [](std::string_view value, Slide& slide) {
                const auto choice = parse_caption_choice(value, All);
                if (choice) slide.caption_style.*Member = *choice;
                return choice.has_value();
            },
            [](const Slide& slide) {
                const auto& choice = slide.caption_style.*Member;
                return choice ? std::optional<std::string>(name_of(*choice)) : std::nullopt;
            }};
}

const std::array<SlideLineField, 6> SLIDE_FIELDS = {{
    // A moving photo shown as its still even where the slideshow plays moving photos.
    {"still", true,
     [](std::string_view, Slide& slide) {
         slide.keep_still = true;
         return true;
     },
     [](const Slide& slide) { return slide.keep_still ? std::optional<std::string>("") : std::nullopt; }},
    caption_field<&CaptionStyleChoice::position, ALL_CAPTION_POSITIONS>("caption-position"),
    caption_field<&CaptionStyleChoice::size, ALL_CAPTION_SIZES>("caption-size"),
    caption_field<&CaptionStyleChoice::look, ALL_CAPTION_LOOKS>("caption-look"),
    caption_field<&CaptionStyleChoice::font, ALL_CAPTION_FONTS>("caption-font"),
    caption_field<&CaptionStyleChoice::direction, ALL_CAPTION_DIRECTIONS>("caption-direction"),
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
