// SPDX-License-Identifier: GPL-2.0-or-later
#include "progress_line.h"

#include <algorithm>
#include <cstdio>

namespace vistaloom::cli {
namespace {

constexpr int bar_width = 30;

// Whole percent of a fraction, truncated, within 0 to 100.
int percent_of(double fraction) {
    if (!(fraction > 0)) return 0;  // NaN too
    return static_cast<int>(std::min(fraction, 1.0) * 100);
}

std::string count_of(const Progress& progress) {
    return std::to_string(progress.done) + "/" + std::to_string(progress.total);
}

}  // namespace

std::string progress_text(const Progress& progress) {
    switch (progress.phase) {
        case ProgressPhase::loading: {
            // Reported before image done + 1 is loaded.
            Progress shown = progress;
            shown.done = std::min(progress.done + 1, progress.total);
            return "loading " + count_of(shown);
        }
        case ProgressPhase::analysing_beats: return "analysing beats";
        case ProgressPhase::measuring_music: return "measuring the music";
        case ProgressPhase::assembling:
        case ProgressPhase::assembled: return "placing pictures";
        case ProgressPhase::attaching_music: return "attaching music";
        case ProgressPhase::measuring_loudness: return "measuring loudness";
        case ProgressPhase::writing_starts: return "writing 0%";
        case ProgressPhase::writing:
        case ProgressPhase::first_pass:
        case ProgressPhase::second_pass: {
            const double written =
                progress.total == 0 ? 0 : static_cast<double>(progress.done) / progress.total;
            const char* step = progress.phase == ProgressPhase::first_pass    ? "first pass "
                               : progress.phase == ProgressPhase::second_pass ? "second pass "
                                                                              : "writing ";
            return step + std::to_string(percent_of(written)) + "%";
        }
        case ProgressPhase::finished: break;
    }
    return "done";
}

std::string notice_text(ProgressNotice notice) {
    switch (notice) {
        case ProgressNotice::music_unreadable:
            return "the music cannot be read; the pictures change at even intervals";
        case ProgressNotice::no_pulse:
            return "no beat found in the music; the pictures change at even intervals";
        case ProgressNotice::music_too_short:
            return "the music is short; the video runs longer than the music";
        case ProgressNotice::song_unreadable: return "the song cannot be read; it is left out";
        case ProgressNotice::sound_too_quiet:
            return "the sound is nearly silent; it is not raised all the way to the loudness";
        case ProgressNotice::music_too_long: break;
    }
    return "the music is long; the video ends before the music";
}

std::string loudness_text(const SoundLoudness& loudness) {
    char text[96];
    std::snprintf(text, sizeof text, "loudness %.1f LUFS (gain %+.1f dB%s)", loudness.lufs, loudness.gain_db,
                  loudness.limited ? ", peaks limited" : "");
    return text;
}

void ProgressLine::progress(const Progress& progress) {
    const int percent = percent_of(progress.fraction);
    const int filled = percent * bar_width / 100;
    std::string line = "[";
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(bar_width - filled), '.');
    line += "] ";
    const std::string number = std::to_string(percent);
    line.append(3 - number.size(), ' ');
    line += number;
    line += "% ";
    line += progress_text(progress);
    std::lock_guard lock(mutex_);
    // Spaces cover what is left of a longer previous line.
    const std::size_t length = line.size();
    if (length < last_length_) line.append(last_length_ - length, ' ');
    last_length_ = length;
    out_ << '\r' << line << std::flush;
    shown_ = true;
}

void ProgressLine::notice(ProgressNotice notice) {
    std::lock_guard lock(mutex_);
    end_line();
    out_ << "note: " << notice_text(notice) << '\n' << std::flush;
}

void ProgressLine::file_notice(ProgressNotice notice, const std::string& file) {
    std::lock_guard lock(mutex_);
    end_line();
    out_ << "note: " << file << ": " << notice_text(notice) << '\n' << std::flush;
}

void ProgressLine::loudness(const SoundLoudness& loudness) {
    std::lock_guard lock(mutex_);
    end_line();
    out_ << loudness_text(loudness) << '\n' << std::flush;
}

void ProgressLine::finish() {
    std::lock_guard lock(mutex_);
    end_line();
}

void ProgressLine::end_line() {
    if (shown_) out_ << '\n' << std::flush;
    shown_ = false;
    last_length_ = 0;
}

}  // namespace vistaloom::cli
