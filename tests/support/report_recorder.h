// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <vistaloom/progress_sink.h>

namespace vistaloom::test_support {

using Report = std::pair<int, std::string>;

// Records every report, from any thread, and can act on one as it comes.
class ReportRecorder : public ProgressSink {
public:
    void update_progress(int percent, const std::string& text) override {
        std::function<void(int, const std::string&)> hook;
        {
            std::lock_guard lock(mutex_);
            reports_.emplace_back(percent, text);
            hook = on_report;
        }
        if (hook) hook(percent, text);
    }
    std::vector<Report> reports() const {
        std::lock_guard lock(mutex_);
        return reports_;
    }

    std::function<void(int, const std::string&)> on_report;

private:
    mutable std::mutex mutex_;
    std::vector<Report> reports_;
};

}  // namespace vistaloom::test_support
