// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <utility>

#include <vistaloom/engine_error.h>

namespace vistaloom::test_support {

// The EngineError that `body` throws; none when it returns.
template <typename Body>
std::optional<EngineError> engine_failure(Body&& body) {
    try {
        std::forward<Body>(body)();
    } catch (const EngineError& error) {
        return error;
    }
    return std::nullopt;
}

}  // namespace vistaloom::test_support
