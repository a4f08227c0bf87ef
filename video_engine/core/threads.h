// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include <vistaloom/engine_error.h>
#include "fault_injection.h"

namespace vistaloom {

// The system refused a new thread (no memory for its stack, the process's
// thread limit reached).
class ThreadStartError : public EngineError {
public:
    using EngineError::EngineError;
};

// Starts a thread running `body`, the one way the engine starts threads.
// Throws ThreadStartError "cannot start a thread to {purpose} ({reason})"
// when the system refuses it; the caller stops whatever threads it already
// started before passing the error on, so that nothing waits for a thread
// that never came.
template <typename Body>
std::jthread start_thread(const char* purpose, Body&& body) {
    try {
        fault_injection::fail_if_due(fault_injection::Fault::thread_start);
        return std::jthread(std::forward<Body>(body));
    } catch (const std::system_error& error) {
        std::string message = "cannot start a thread to ";
        message.append(purpose).append(" (").append(error.code().message()).append(")");
        throw ThreadStartError(ErrorKind::out_of_threads, message);
    }
}

}  // namespace vistaloom
