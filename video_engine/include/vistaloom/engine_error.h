// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace vistaloom {

// Every failure of the engine: the message names the file involved (when
// there is one) and says why, ready to be shown to the user as it is.
class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A generation stopped on request through RenderOptions::cancel.
class RenderCancelled : public EngineError {
public:
    RenderCancelled() : EngineError("the video generation was cancelled") {}
};

}  // namespace vistaloom
