// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

namespace vistaloom {

// Receives the progress reports of a generation: a whole-number percent and
// a status text. Called from the generating thread and from the engine's
// watcher thread, so implementations must accept calls from any thread.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void update_progress(int percent, const std::string& text) = 0;
};

}  // namespace vistaloom
