// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <vistaloom/progress_sink.h>

namespace vistaloom::test_support {

// One report as the tests read it: the percent of the whole run and a short
// word for its phase and counts ("loading 2/3", "writing 55%"). A notice
// keeps the percent of the report before it.
using Report = std::pair<int, std::string>;

inline std::string describe(const Progress& progress, int percent) {
    const auto count = [&](const char* word) {
        return std::string(word) + " " + std::to_string(progress.done) + "/" +
               std::to_string(progress.total);
    };
    switch (progress.phase) {
        case ProgressPhase::loading:
            return std::string("loading ") + std::to_string(progress.done + 1) + "/" +
                   std::to_string(progress.total);
        case ProgressPhase::analysing_beats: return "analysing beats";
        case ProgressPhase::measuring_music: return "measuring music";
        case ProgressPhase::assembling:
            return progress.done == 0 ? std::string("assembling") : count("assembling");
        case ProgressPhase::assembled: return "assembled";
        case ProgressPhase::attaching_music: return "attaching music";
        case ProgressPhase::measuring_loudness: return "measuring loudness";
        case ProgressPhase::writing_starts: return "writing starts";
        case ProgressPhase::writing: return "writing " + std::to_string(percent) + "%";
        case ProgressPhase::first_pass: return "first pass " + std::to_string(percent) + "%";
        case ProgressPhase::second_pass: return "second pass " + std::to_string(percent) + "%";
        case ProgressPhase::finished: return "finished";
    }
    return "?";
}

inline std::string describe(ProgressNotice notice) {
    switch (notice) {
        case ProgressNotice::music_unreadable: return "notice: music unreadable";
        case ProgressNotice::no_pulse: return "notice: no pulse";
        case ProgressNotice::music_too_short: return "notice: music too short";
        case ProgressNotice::music_too_long: return "notice: music too long";
        case ProgressNotice::song_unreadable: return "notice: song unreadable";
        case ProgressNotice::sound_too_quiet: return "notice: sound too quiet";
    }
    return "?";
}

// Records every report, from any thread, and can act on one as it comes.
class ReportRecorder : public ProgressSink {
public:
    void progress(const Progress& progress) override {
        const int percent = static_cast<int>(std::lround(progress.fraction * 100));
        record(percent, describe(progress, percent));
    }
    void notice(ProgressNotice notice) override {
        int percent = 0;
        {
            std::lock_guard lock(mutex_);
            if (!reports_.empty()) percent = reports_.back().first;
        }
        record(percent, describe(notice));
    }
    // "notice: song unreadable: FILE".
    void file_notice(ProgressNotice notice, const std::string& file) override {
        record(0, describe(notice) + ": " + file);
    }
    std::vector<Report> reports() const {
        std::lock_guard lock(mutex_);
        return reports_;
    }
    // Whether any report says `text`.
    bool has(const std::string& text) const {
        const std::vector<Report> all = reports();
        return std::any_of(all.begin(), all.end(), [&](const Report& report) { return report.second == text; });
    }

    std::function<void(int, const std::string&)> on_report;

private:
    void record(int percent, const std::string& text) {
        std::function<void(int, const std::string&)> hook;
        {
            std::lock_guard lock(mutex_);
            reports_.emplace_back(percent, text);
            hook = on_report;
        }
        if (hook) hook(percent, text);
    }

    mutable std::mutex mutex_;
    std::vector<Report> reports_;
};

}  // namespace vistaloom::test_support
