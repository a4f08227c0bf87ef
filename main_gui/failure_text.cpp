// SPDX-License-Identifier: GPL-2.0-or-later
#include "failure_text.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>

namespace vistaloom {
namespace {

QString readable_type_name(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && demangled ? demangled.get() : type.name());
}

struct Described {
    QString type;
    QString message;
    std::exception_ptr cause;
};

Described describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        std::exception_ptr cause;
        if (const auto* nested = dynamic_cast<const std::nested_exception*>(&e))
            cause = nested->nested_ptr();
        return {readable_type_name(typeid(e)), QString::fromUtf8(e.what()), cause};
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        return {type ? readable_type_name(*type) : QStringLiteral("unknown exception"),
                QStringLiteral("unknown failure"), nullptr};
    }
}

}  // namespace

QString failure_text(const std::exception_ptr& failure, const QString& raised_in,
                     const QString& caught_in) {
    const Described top = describe(failure);
    QString trace = QStringLiteral("Traceback:\n  raised in %1\n  caught in %2\n%3: %4")
                        .arg(raised_in, caught_in, top.type, top.message);
    // A failure wrapped with std::throw_with_nested names its causes in turn.
    for (std::exception_ptr cause = top.cause; cause;) {
        const Described inner = describe(cause);
        trace += QStringLiteral("\ncaused by %1: %2").arg(inner.type, inner.message);
        cause = inner.cause;
    }
    return top.message + QStringLiteral("\n\n") + trace;
}

}  // namespace vistaloom
