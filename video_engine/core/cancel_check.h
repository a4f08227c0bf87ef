// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>

#include <vistaloom/engine_error.h>

namespace vistaloom {

// Ends the work in hand with RenderCancelled once the caller has set
// `cancel` (none: the work cannot be cancelled). Called between steps, so a
// cancelled run stops at the next one.
inline void check_cancel(const std::atomic<bool>* cancel,
                         SourceLocation where = SourceLocation::current()) {
    if (cancel && cancel->load()) throw RenderCancelled(where);
}

}  // namespace vistaloom
