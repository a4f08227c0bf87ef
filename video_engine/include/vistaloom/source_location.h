// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace vistaloom {

// Where in the program something happened, taken at the call site like
// std::source_location. Ours rests on the compiler builtins that GCC and
// Clang both have, because the standard one needs a newer Clang than the
// one the fuzzing build uses with this standard library.
class SourceLocation {
public:
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            unsigned line = __builtin_LINE(),
                                            const char* function = __builtin_FUNCTION()) noexcept {
        return SourceLocation(file, line, function);
    }
    constexpr SourceLocation() noexcept = default;

    constexpr const char* file_name() const noexcept { return file_; }
    constexpr unsigned line() const noexcept { return line_; }
    constexpr const char* function_name() const noexcept { return function_; }

private:
    constexpr SourceLocation(const char* file, unsigned line, const char* function) noexcept
        : file_(file), line_(line), function_(function) {}

    const char* file_ = "";
    unsigned line_ = 0;
    const char* function_ = "";
};

}  // namespace vistaloom
