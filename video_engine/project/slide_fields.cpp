// SPDX-License-Identifier: GPL-2.0-or-later
// The fields of a slide line after its caption, one row each: a setting of
// Slide that a story keeps is one more row here.
#include "slide_fields.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <vistaloom/named_choice.h>
#include <vistaloom/project_file.h>
#include "project_settings.h"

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

// "X,Y,S": the centre as fractions of the photo's sides, the magnification.
std::optional<PhotoView> parse_view(std::string_view text) {
    std::array<double, 3> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t comma = text.find(',');
        if ((comma == std::string_view::npos) != (i + 1 == values.size())) return std::nullopt;
        const std::optional<double> value = parse_plain_decimal(text.substr(0, comma));
        if (!value) return std::nullopt;
        values[i] = *value;
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    }
    const auto [x, y, scale] = values;
    // Written so that "nan" is refused too.
    if (!(x >= 0 && x <= 1 && y >= 0 && y <= 1 && scale >= MIN_VIEW_SCALE && scale <= MAX_VIEW_SCALE))
        return std::nullopt;
    return PhotoView{x, y, scale};
}

std::string view_text(const PhotoView& view) {
    return decimal_text(view.x) + "," + decimal_text(view.y) + "," + decimal_text(view.scale);
}

std::optional<std::string> written(std::string_view text) { return std::string(text); }

// A caption's own choice of the slide, by its name; left out when the
// slide takes the video's.
template <auto Member, auto& All>
constexpr SlideLineField caption_field(std::string_view key) {
    return {key, false,
            [](std::string_view value, Slide& slide) {
                const auto choice = parse_named_choice(value, All);
                if (choice) slide.caption_style.*Member = *choice;
                return choice.has_value();
            },
            [](const Slide& slide) {
                const auto& choice = slide.caption_style.*Member;
                return choice ? std::optional<std::string>(name_of(*choice)) : std::nullopt;
            }};
}

const SlideLineField SLIDE_FIELDS[] = {
    // A moving photo shown as its still even where the slideshow plays moving photos.
    {"still", true,
     [](std::string_view, Slide& slide) {
         slide.keep_still = true;
         return true;
     },
     [](const Slide& slide) { return slide.keep_still ? std::optional<std::string>("") : std::nullopt; }},
    // Its zoom kind; "auto" draws it at random, as without the field.
    {"zoom", false,
     [](std::string_view value, Slide& slide) {
         if (value == "auto") {
             slide.zoom.reset();
             return true;
         }
         const std::optional<ZoomType> zoom =
             parse_named_choice(value, std::array{ZoomType::in, ZoomType::out, ZoomType::none});
         if (zoom) slide.zoom = *zoom;
         return zoom.has_value();
     },
     [](const Slide& slide) { return slide.zoom ? written(name_of(*slide.zoom)) : std::nullopt; }},
    // Its view path's start view, alone a still view.
    {"from", false,
     [](std::string_view value, Slide& slide) {
         const std::optional<PhotoView> view = parse_view(value);
         if (!view) return false;
         if (slide.view) {
             slide.view->from = *view;
         } else {
             slide.view = ViewPath{*view, std::nullopt};
         }
         return true;
     },
     [](const Slide& slide) { return slide.view ? std::optional(view_text(slide.view->from)) : std::nullopt; }},
    // Its view path's end view; the line must give the start too.
    {"to", false,
     [](std::string_view value, Slide& slide) {
         const std::optional<PhotoView> view = parse_view(value);
         if (!view) return false;
         // Until "from" comes, the start stands in for itself.
         if (!slide.view) slide.view = ViewPath{*view, std::nullopt};
         slide.view->to = *view;
         return true;
     },
     [](const Slide& slide) {
         return slide.view && slide.view->to ? std::optional(view_text(*slide.view->to)) : std::nullopt;
     },
     "from"},
    // How it leads into the next slide: a kind's name, "none" for a cut,
    // "auto" as the interval and the random order have it.
    {"transition", false,
     [](std::string_view value, Slide& slide) {
         if (value == "auto" || value == "none") {
             slide.transition.choice =
                 value == "auto" ? SlideTransition::Choice::automatic : SlideTransition::Choice::cut;
             return true;
         }
         const std::optional<TransitionKind> kind = parse_named_choice(value, ALL_TRANSITIONS);
         if (!kind) return false;
         slide.transition.choice = SlideTransition::Choice::chosen;
         slide.transition.kind = *kind;
         return true;
     },
     [](const Slide& slide) -> std::optional<std::string> {
         switch (slide.transition.choice) {
         case SlideTransition::Choice::automatic: break;
         case SlideTransition::Choice::cut: return "none";
         case SlideTransition::Choice::chosen: return std::string(name_of(slide.transition.kind));
         }
         return std::nullopt;
     }},
    // That transition's length.
    {"transition-seconds", false,
     [](std::string_view value, Slide& slide) {
         const std::optional<double> seconds =
             parse_plain_decimal_within(value, MIN_TRANSITION_SECONDS, MAX_TRANSITION_SECONDS);
         if (seconds) slide.transition.seconds = *seconds;
         return seconds.has_value();
     },
     [](const Slide& slide) {
         return slide.transition.seconds != DEFAULT_TRANSITION_SECONDS
                    ? std::optional(decimal_text(slide.transition.seconds))
                    : std::nullopt;
     }},
    // The part of a clip (or of a moving photo's video) that plays: its in
    // and out points, in seconds of its own time.
    {"in", false, [](std::string_view value, Slide& slide) { return read_clip_point(value, slide.clip_in); },
     [](const Slide& slide) { return clip_point_text(slide.clip_in); }},
    {"out", false, [](std::string_view value, Slide& slide) { return read_clip_point(value, slide.clip_out); },
     [](const Slide& slide) { return clip_point_text(slide.clip_out); }},
    // A clip's own sound, where the video keeps clips' sound.
    {"sound", false,
     [](std::string_view value, Slide& slide) { return read_on_off(value, slide.clip_sound); },
     [](const Slide& slide) { return slide.clip_sound ? std::nullopt : std::optional<std::string>("off"); }},
    caption_field<&CaptionStyleChoice::position, ALL_CAPTION_POSITIONS>("caption-position"),
    caption_field<&CaptionStyleChoice::size, ALL_CAPTION_SIZES>("caption-size"),
    caption_field<&CaptionStyleChoice::look, ALL_CAPTION_LOOKS>("caption-look"),
    caption_field<&CaptionStyleChoice::font, ALL_CAPTION_FONTS>("caption-font"),
    caption_field<&CaptionStyleChoice::direction, ALL_CAPTION_DIRECTIONS>("caption-direction"),
};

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
    if (row == std::ranges::end(SLIDE_FIELDS)) return SlideFieldReading::unknown;
    if (std::ranges::find(seen, key) != seen.end()) return SlideFieldReading::repeated;
    seen.push_back(row->key);
    return row->read(value, slide) ? SlideFieldReading::read : SlideFieldReading::refused;
}

std::optional<SlideLineField> field_missing_its_need(const std::vector<std::string_view>& seen) {
    for (const SlideLineField& row : SLIDE_FIELDS) {
        if (row.needs.empty() || std::ranges::find(seen, row.key) == seen.end()) continue;
        if (std::ranges::find(seen, row.needs) == seen.end()) return row;
    }
    return std::nullopt;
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
