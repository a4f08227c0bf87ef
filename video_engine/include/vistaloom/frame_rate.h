// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace vistaloom {

// The video's frame rate, in frames a second: every run, transition and
// timing of the pictures is counted in these frames, the player's as the
// file's.
inline constexpr int VIDEO_FPS = 24;

// How many frames a transition lasts unless its slide chose: one second.
inline constexpr int TRANSITION_FRAMES = VIDEO_FPS;

// How many of a transition's frames come before the cut it is centred on:
// half, the odd frame after it.
constexpr int frames_before_cut(int transition_frames) { return transition_frames / 2; }

}  // namespace vistaloom
