// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace vistaloom {

// The whole song at a glance, for choosing where its music begins: its
// length, how loud it is step by step (root mean square, 0–1), and where
// its best part begins for a video of `video_seconds`.
struct MusicOverview {
    double seconds = 0;
    double level_seconds = 0;   // the time each level covers
    std::vector<float> levels;  // in time order
    double best_part = 0;
};

// From the same analysis as the best part of a generation (kept for it
// while the file is unchanged); none when the file cannot be read. Setting
// `cancel` stops it with RenderCancelled.
std::optional<MusicOverview> music_overview(const std::string& path, double video_seconds,
                                            const std::atomic<bool>* cancel = nullptr);

}  // namespace vistaloom
