// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "named_choice.h"

namespace vistaloom {

// How a caption looks and where it stands: for the whole video
// (Slideshow::caption_style), and over it for one slide (Slide::
// caption_style). Every default is the caption as it has always been.

// Where the block of lines stands in the free area: at its bottom, in its
// middle or at its top (below the date stamp, when the slide shows one).
enum class CaptionPosition { bottom, middle, top };
// 6 % of the canvas's short side (medium), 4.5 % or 8 %; a caption too long
// for three lines shrinks to three quarters of its size.
enum class CaptionSize { small, medium, large };
// White words over a dark outline and a soft shadow; over a thick dark
// outline alone; or plain over a translucent dark band behind each line.
enum class CaptionLook { shadow, outline, band };
// Noto Sans CJK JP Bold (ゴシック) or Noto Serif CJK JP Bold (明朝).
enum class CaptionFont { gothic, mincho };
// Lines across, centred; or set vertically (縦書き): top to bottom, the
// lines from right to left, at the right side of the free area.
enum class CaptionDirection { horizontal, vertical };

inline constexpr std::array<CaptionPosition, 3> ALL_CAPTION_POSITIONS = {
    CaptionPosition::bottom, CaptionPosition::middle, CaptionPosition::top};
inline constexpr std::array<CaptionSize, 3> ALL_CAPTION_SIZES = {CaptionSize::small, CaptionSize::medium,
                                                                 CaptionSize::large};
inline constexpr std::array<CaptionLook, 3> ALL_CAPTION_LOOKS = {CaptionLook::shadow, CaptionLook::outline,
                                                                 CaptionLook::band};
inline constexpr std::array<CaptionFont, 2> ALL_CAPTION_FONTS = {CaptionFont::gothic, CaptionFont::mincho};
inline constexpr std::array<CaptionDirection, 2> ALL_CAPTION_DIRECTIONS = {CaptionDirection::horizontal,
                                                                           CaptionDirection::vertical};

// The names the command line, the story and the plan use.
constexpr std::string_view name_of(CaptionPosition position) {
    switch (position) {
        case CaptionPosition::middle: return "middle";
        case CaptionPosition::top: return "top";
        case CaptionPosition::bottom: break;
    }
    return "bottom";
}
constexpr std::string_view name_of(CaptionSize size) {
    switch (size) {
        case CaptionSize::small: return "small";
        case CaptionSize::large: return "large";
        case CaptionSize::medium: break;
    }
    return "medium";
}
constexpr std::string_view name_of(CaptionLook look) {
    switch (look) {
        case CaptionLook::outline: return "outline";
        case CaptionLook::band: return "band";
        case CaptionLook::shadow: break;
    }
    return "shadow";
}
constexpr std::string_view name_of(CaptionFont font) { return font == CaptionFont::mincho ? "mincho" : "gothic"; }
constexpr std::string_view name_of(CaptionDirection direction) {
    return direction == CaptionDirection::vertical ? "vertical" : "horizontal";
}

struct CaptionStyle {
    CaptionPosition position = CaptionPosition::bottom;
    CaptionSize size = CaptionSize::medium;
    CaptionLook look = CaptionLook::shadow;
    CaptionFont font = CaptionFont::gothic;
    CaptionDirection direction = CaptionDirection::horizontal;
    friend bool operator==(const CaptionStyle&, const CaptionStyle&) = default;
};

// A slide's own choices: each one given replaces the video's.
struct CaptionStyleChoice {
    std::optional<CaptionPosition> position;
    std::optional<CaptionSize> size;
    std::optional<CaptionLook> look;
    std::optional<CaptionFont> font;
    std::optional<CaptionDirection> direction;
    friend bool operator==(const CaptionStyleChoice&, const CaptionStyleChoice&) = default;

    CaptionStyle over(const CaptionStyle& video) const {
        return {position.value_or(video.position), size.value_or(video.size), look.value_or(video.look),
                font.value_or(video.font), direction.value_or(video.direction)};
    }
};

}  // namespace vistaloom
