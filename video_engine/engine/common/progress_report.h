// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <string>

#include <vistaloom/progress_sink.h>

namespace vistaloom {

// The engine's one progress scale: each step of a run as a phase, its counts
// and how much of the whole run it stands for. Loading takes the first
// quarter, placing the pictures the second; the music and the start of the
// writing follow, and the writing climbs from 0.55 to 0.98 with the frames
// the encoder has taken. Reports to no sink are dropped.
class ProgressReport {
public:
    explicit ProgressReport(ProgressSink* sink) : sink_(sink) {}

    // The same report for pass 1 or 2 of two: writing() then says which
    // pass runs, each climbing through its half of the writing's share.
    ProgressReport in_pass(int pass) const {
        ProgressReport report = *this;
        report.pass_ = pass;
        return report;
    }

    // Before image `index` (0-based) of `images` is loaded.
    void loading(std::size_t index, std::size_t images) const;
    void analysing_music(bool beats) const;
    void notice(ProgressNotice notice) const;
    // `placed` of `pictures` placed on the timeline (0: placing starts).
    void assembling(std::size_t placed, std::size_t pictures) const;
    void assembled() const;
    void attaching_music() const;
    void measuring_loudness() const;
    // A notice naming the file it is about.
    void file_notice(ProgressNotice notice, const std::string& file) const;
    // While the sound is written: a sink that throws loses this report only.
    void loudness(const SoundLoudness& loudness) const noexcept;
    void writing_starts(std::size_t frames) const;
    // From the watcher's thread: a sink that throws loses this report only.
    void writing(std::size_t written, std::size_t frames) const noexcept;
    void finished(std::size_t frames) const;

private:
    void send(ProgressPhase phase, std::size_t done, std::size_t total, int percent) const;

    ProgressSink* sink_;
    int pass_ = 0;  // 0: one pass
};

// Where the writing stands once the encoder has taken `written` of `frames`
// frames, in percent: 55 + trunc(43 × written / frames), so it climbs from
// 55 in step with the encoder and reaches 98 with the last frame, to hold
// there while the encoder finishes.
int writing_percent(std::size_t written, std::size_t frames);
// The same for pass 1 (55 to 76) or 2 (77 to 98) of two passes.
int pass_percent(std::size_t written, std::size_t frames, int pass);

}  // namespace vistaloom
