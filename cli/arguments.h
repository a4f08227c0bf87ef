// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <vistaloom/canvas.h>
#include <vistaloom/named_choice.h>

namespace vistaloom::cli {

// A command line the command cannot run: wrong options, wrong count of
// arguments, a bad value. Reported with the command's usage, exit code 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An option a command accepts: "--name VALUE" (or "--name=VALUE"), or a
// flag ("--name") when it takes no value.
struct OptionSpec {
    std::string name;  // with its leading dashes
    bool takes_value = true;
    // Given again, it adds a value (--music); else once at most.
    bool repeats = false;
};

// A decimal number over 0 as typed, such as "90" or "12.5"; none for
// anything else.
std::optional<double> parse_positive_decimal(std::string_view text);

// A command's arguments split into options and positional arguments.
// "--" ends the options; a lone "-" is positional.
class ParsedArguments {
public:
    ParsedArguments(std::span<const std::string> args, std::initializer_list<OptionSpec> accepted)
        : ParsedArguments(args, std::span<const OptionSpec>(accepted.begin(), accepted.size())) {}
    ParsedArguments(std::span<const std::string> args, std::span<const OptionSpec> accepted);

    const std::vector<std::string>& positionals() const { return positionals_; }
    bool has(const std::string& option) const { return options_.contains(option); }
    // The option's value; of one that repeats, the first.
    std::optional<std::string> value(const std::string& option) const;
    // Every value the option was given, in order.
    std::vector<std::string> values(const std::string& option) const;
    // The option's value, which must be one of `allowed`; `fallback` when absent.
    std::string choice(const std::string& option, std::initializer_list<const char*> allowed,
                       const std::string& fallback) const;
    // Throws UsageError unless there are exactly `count` positional arguments.
    void expect_positionals(std::size_t count) const;

    // The option's choice of `all` by the name name_of gives it; `fallback`
    // when absent; UsageError for any other name.
    template <typename Choice, std::size_t N>
    Choice named_choice(const std::string& option, const std::array<Choice, N>& all, Choice fallback) const {
        const std::optional<std::string> given = value(option);
        if (!given) return fallback;
        if (const std::optional<Choice> choice = parse_named_choice(*given, all)) return *choice;
        std::string names;
        for (const Choice candidate : all) names += (names.empty() ? "" : " or ") + std::string(name_of(candidate));
        throw UsageError(option + " must be " + names + ", not \"" + *given + "\"");
    }

    // The canvas shape --aspect names (9:16 when absent); UsageError for any
    // other name.
    CanvasShape aspect() const;

private:
    std::map<std::string, std::vector<std::string>> options_;
    std::vector<std::string> positionals_;
};

}  // namespace vistaloom::cli
