// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <mutex>
#include <ostream>
#include <string>

#include <vistaloom/progress_sink.h>

namespace vistaloom::cli {

// What a progress report says, in a few English words: "loading 3/50",
// "analysing beats", "writing 42%", "done".
std::string progress_text(const Progress& progress);
// Why the timing is not what was asked, as one English sentence.
std::string notice_text(ProgressNotice notice);
// The sound's loudness as written: "loudness -14.0 LUFS (gain +6.2 dB)".
std::string loudness_text(const SoundLoudness& loudness);

// Shows progress as one line that rewrites itself (carriage return): a bar
// and the percent of the whole run, then what is being done. A notice gets
// a line of its own ("note: ..."), and the progress line goes on below it.
// Safe to call from several threads.
class ProgressLine : public ProgressSink {
public:
    explicit ProgressLine(std::ostream& out) : out_(out) {}
    void progress(const Progress& progress) override;
    void notice(ProgressNotice notice) override;
    // "note: FILE: ...", as a notice.
    void file_notice(ProgressNotice notice, const std::string& file) override;
    // The loudness on a line of its own, as a notice.
    void loudness(const SoundLoudness& loudness) override;
    // Ends the line so that what follows starts on a fresh one.
    void finish();

private:
    void end_line();

    std::ostream& out_;
    std::mutex mutex_;
    std::size_t last_length_ = 0;
    bool shown_ = false;
};

}  // namespace vistaloom::cli
