// SPDX-License-Identifier: GPL-2.0-or-later
#include "progress_line.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vistaloom::cli {

namespace {
constexpr int bar_width = 30;
}

void ProgressLine::progress(const Progress& progress) {
    update_progress(static_cast<int>(std::lround(progress.fraction * 100)), "");
}

void ProgressLine::update_progress(int percent, const std::string& text) {
    const int clamped = std::clamp(percent, 0, 100);
    const int filled = clamped * bar_width / 100;
    std::string line = "[";
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(bar_width - filled), '.');
    line += "] ";
    const std::string number = std::to_string(clamped);
    line.append(3 - std::min<std::size_t>(3, number.size()), ' ');
    line += number;
    line += "% ";
    line += text;
    std::lock_guard lock(mutex_);
    // Spaces cover what is left of a longer previous line.
    const std::size_t length = line.size();
    if (length < last_length_) line.append(last_length_ - length, ' ');
    last_length_ = length;
    out_ << '\r' << line << std::flush;
    shown_ = true;
}

void ProgressLine::finish() {
    std::lock_guard lock(mutex_);
    if (shown_) out_ << '\n' << std::flush;
    shown_ = false;
    last_length_ = 0;
}

}  // namespace vistaloom::cli
