// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vistaloom {

// The engine's choices as enums. Their names are the short lowercase words
// that callers pass and that plans show; they are parsed here, at the
// boundary, and nowhere inside the engine.

// How an image is fitted to the canvas: whole over a blurred copy of itself,
// or enlarged to cover the canvas and cropped.
enum class ResizeMode { fit, fill };

// Which ends of the music fade.
enum class FadeMode { none, in, out, both };

// Where a frame stands on its image: at the centre, or placed to keep the
// faces in the picture, with the zoom grown around them.
enum class Framing { center, faces };

// How one image's run of frames moves.
enum class ZoomType { in, out, none };

// The twelve transitions, in their fixed order.
enum class TransitionKind {
    crossfade, zoom_cross, slide_left, slide_up, wipe_right, wipe_center,
    zoom_in, fade_black, flash, diagonal, blur_cross, curtain
};

inline constexpr std::array<std::string_view, 12> TRANSITION_NAMES = {
    "crossfade",  "zoom_cross", "slide_left", "slide_up",   "wipe_right", "wipe_center",
    "zoom_in",    "fade_black", "flash",      "diagonal",   "blur_cross", "curtain"};

inline constexpr std::array<TransitionKind, 12> ALL_TRANSITIONS = {
    TransitionKind::crossfade,  TransitionKind::zoom_cross, TransitionKind::slide_left,
    TransitionKind::slide_up,   TransitionKind::wipe_right, TransitionKind::wipe_center,
    TransitionKind::zoom_in,    TransitionKind::fade_black, TransitionKind::flash,
    TransitionKind::diagonal,   TransitionKind::blur_cross, TransitionKind::curtain};

// The transition interval that never joins images by a transition.
inline constexpr int NO_TRANSITIONS = 999;

// Only the exact word "fill" selects fill; anything else fits.
constexpr ResizeMode parse_resize_mode(std::string_view name) {
    return name == "fill" ? ResizeMode::fill : ResizeMode::fit;
}

// "in", "out" and "both"; anything else, "none" among them, fades nothing.
constexpr FadeMode parse_fade_mode(std::string_view name) {
    if (name == "in") return FadeMode::in;
    if (name == "out") return FadeMode::out;
    if (name == "both") return FadeMode::both;
    return FadeMode::none;
}

// "faces"; anything else, "center" among them, frames the centre.
constexpr Framing parse_framing(std::string_view name) {
    return name == "faces" ? Framing::faces : Framing::center;
}

// "in" and "out"; anything else stays still.
constexpr ZoomType parse_zoom_type(std::string_view name) {
    if (name == "in") return ZoomType::in;
    if (name == "out") return ZoomType::out;
    return ZoomType::none;
}

// An unknown name is a crossfade.
constexpr TransitionKind parse_transition_kind(std::string_view name) {
    for (std::size_t i = 0; i < TRANSITION_NAMES.size(); ++i) {
        if (TRANSITION_NAMES[i] == name) return ALL_TRANSITIONS[i];
    }
    return TransitionKind::crossfade;
}

constexpr std::string_view name_of(ResizeMode mode) {
    return mode == ResizeMode::fill ? "fill" : "fit";
}

constexpr std::string_view name_of(FadeMode mode) {
    switch (mode) {
        case FadeMode::in: return "in";
        case FadeMode::out: return "out";
        case FadeMode::both: return "both";
        case FadeMode::none: break;
    }
    return "none";
}

constexpr std::string_view name_of(Framing framing) {
    return framing == Framing::faces ? "faces" : "center";
}

constexpr std::string_view name_of(ZoomType zoom) {
    switch (zoom) {
        case ZoomType::in: return "in";
        case ZoomType::out: return "out";
        case ZoomType::none: break;
    }
    return "none";
}

constexpr std::string_view name_of(TransitionKind kind) {
    return TRANSITION_NAMES[static_cast<std::size_t>(kind)];
}

}  // namespace vistaloom
