// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <exception>

#include <QString>

#include <vistaloom/engine_error.h>

namespace vistaloom {

// What the window tells the user about a failure.
struct FailureDescription {
    // What happened to which file and what the user can do, in Japanese.
    QString sentence;
    // For a report: the engine's message in English and where it was raised.
    QString detail;
};

// The sentence for a failure of `kind` concerning `file` (a path, named by
// its base name; empty when the failure concerns no file).
QString failure_sentence(ErrorKind kind, const QString& file);

// Any failure: an EngineError by its kind and file, running out of memory
// as such, anything else as a fault of the program.
FailureDescription describe_failure(const std::exception_ptr& failure);

// The failure dialog's text: "{sentence}\n\n{detail}".
QString failure_text(const std::exception_ptr& failure);

}  // namespace vistaloom
