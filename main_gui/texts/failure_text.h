// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <exception>

#include <QString>

#include <vistaloom/engine_error.h>
#include <vistaloom/output_file.h>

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

// The sentence for an output path the video cannot be written to: what is
// wrong, naming the file to be written (by its base name) and, where the
// problem lies in a folder, that folder (in full).
QString output_problem_sentence(OutputProblem problem, const QString& file, const QString& folder);

// Any failure: an output path that cannot be written by its problem, any
// other EngineError by its kind and file, running out of memory as such,
// anything else as a fault of the program.
FailureDescription describe_failure(const std::exception_ptr& failure);

// The failure dialog's text: "{sentence}\n\n{detail}".
QString failure_text(const std::exception_ptr& failure);

}  // namespace vistaloom
