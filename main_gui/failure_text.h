// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <exception>

#include <QString>

namespace vistaloom {

// The text the window shows for a failed generation: "{message}\n\n{trace}".
// C++ keeps no stack trace in its exceptions, so the trace is the best we
// can give after the fact: the exception's type, where it was raised and
// caught, and the chain of nested causes.
QString failure_text(const std::exception_ptr& failure, const QString& raised_in,
                     const QString& caught_in);

}  // namespace vistaloom
