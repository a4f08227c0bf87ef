// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <mutex>
#include <ostream>
#include <string>

#include <vistaloom/progress_sink.h>

namespace vistaloom::cli {

// Shows progress as one line that rewrites itself (carriage return): a bar,
// the percent and the status text. Safe to call from several threads.
class ProgressLine : public ProgressSink {
public:
    explicit ProgressLine(std::ostream& out) : out_(out) {}
    void progress(const Progress& progress) override;
    void update_progress(int percent, const std::string& text);
    // Ends the line so that what follows starts on a fresh one.
    void finish();

private:
    std::ostream& out_;
    std::mutex mutex_;
    std::size_t last_length_ = 0;
    bool shown_ = false;
};

}  // namespace vistaloom::cli
