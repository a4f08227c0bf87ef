// SPDX-License-Identifier: GPL-2.0-or-later
#include "progress_report.h"

#include <algorithm>

namespace vistaloom {
namespace {

constexpr int LOADED = 25;
constexpr int ASSEMBLED = 50;
constexpr int MUSIC_ATTACHED = 52;
constexpr int LOUDNESS_MEASURED = 53;
constexpr int WRITING = 55;
constexpr int DONE = 100;

// trunc(i / n × 25): the share of a quarter after i of n items.
int quarter_share(std::size_t i, std::size_t n) {
    return n > 0 ? static_cast<int>(static_cast<double>(i) / static_cast<double>(n) * 25) : 0;
}

// The writing's share of the scale: 55 to 98, the last step short of done.
constexpr int WRITING_SHARE = 43;

// written / frames, within 0 to 1.
double written_share(std::size_t written, std::size_t frames) {
    const double done =
        frames > 0 ? static_cast<double>(written) / static_cast<double>(frames) : 0.0;
    return std::min(std::max(done, 0.0), 1.0);
}

// written / frames, within 0 to 0.99.
double writing_ratio(std::size_t written, std::size_t frames) {
    return std::min(written_share(written, frames), 0.99);
}

}  // namespace

int writing_percent(std::size_t written, std::size_t frames) {
    return WRITING + static_cast<int>(WRITING_SHARE * written_share(written, frames));
}

int pass_percent(std::size_t written, std::size_t frames, int pass) {
    return WRITING + (pass - 1) * 22 + static_cast<int>(writing_ratio(written, frames) * 22);
}

void ProgressReport::send(ProgressPhase phase, std::size_t done, std::size_t total,
                          int percent) const {
    if (sink_) sink_->progress({phase, done, total, percent / 100.0});
}

void ProgressReport::loading(std::size_t index, std::size_t images) const {
    send(ProgressPhase::loading, index, images, quarter_share(index, images));
}

void ProgressReport::analysing_music(bool beats) const {
    send(beats ? ProgressPhase::analysing_beats : ProgressPhase::measuring_music, 0, 0, LOADED);
}

void ProgressReport::notice(ProgressNotice notice) const {
    if (sink_) sink_->notice(notice);
}

void ProgressReport::assembling(std::size_t placed, std::size_t pictures) const {
    send(ProgressPhase::assembling, placed, pictures, LOADED + quarter_share(placed, pictures));
}

void ProgressReport::assembled() const { send(ProgressPhase::assembled, 0, 0, ASSEMBLED); }

void ProgressReport::attaching_music() const {
    send(ProgressPhase::attaching_music, 0, 0, MUSIC_ATTACHED);
}

void ProgressReport::measuring_loudness() const {
    send(ProgressPhase::measuring_loudness, 0, 0, LOUDNESS_MEASURED);
}

void ProgressReport::file_notice(ProgressNotice notice, const std::string& file) const {
    if (sink_) sink_->file_notice(notice, file);
}

void ProgressReport::loudness(const SoundLoudness& loudness) const noexcept {
    try {
        if (sink_) sink_->loudness(loudness);
    } catch (...) {
    }
}

void ProgressReport::writing_starts(std::size_t frames) const {
    send(ProgressPhase::writing_starts, 0, frames, WRITING);
}

void ProgressReport::writing(std::size_t written, std::size_t frames) const noexcept {
    try {
        if (pass_ == 0) {
            send(ProgressPhase::writing, written, frames, writing_percent(written, frames));
        } else {
            send(pass_ == 1 ? ProgressPhase::first_pass : ProgressPhase::second_pass, written,
                 frames, pass_percent(written, frames, pass_));
        }
    } catch (...) {
    }
}

void ProgressReport::finished(std::size_t frames) const {
    send(ProgressPhase::finished, frames, frames, DONE);
}

}  // namespace vistaloom
