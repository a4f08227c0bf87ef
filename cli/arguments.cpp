// SPDX-License-Identifier: GPL-2.0-or-later
#include "arguments.h"

#include <algorithm>
#include <cmath>

#include <vistaloom/project_file.h>
#include <vistaloom/slideshow.h>

namespace vistaloom::cli {

std::optional<double> parse_positive_decimal(std::string_view text) {
    const std::optional<double> value = parse_plain_decimal(text);
    if (!value || !(*value > 0 && std::isfinite(*value))) return std::nullopt;
    return value;
}

ParsedArguments::ParsedArguments(std::span<const std::string> args, std::span<const OptionSpec> accepted) {
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options_ended || arg == "-" || !arg.starts_with("-")) {
            positionals_.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const auto known = std::ranges::find(accepted, name, &OptionSpec::name);
        if (known == accepted.end()) throw UsageError("unknown option " + name);
        if (options_.contains(name) && !known->repeats) throw UsageError(name + " is given more than once");
        std::vector<std::string>& values = options_[name];
        if (!known->takes_value) {
            if (equals != std::string::npos) throw UsageError(name + " takes no value");
            values.emplace_back();
        } else if (equals != std::string::npos) {
            values.push_back(arg.substr(equals + 1));
        } else if (i + 1 < args.size()) {
            values.push_back(args[++i]);
        } else {
            throw UsageError(name + " needs a value");
        }
    }
}

std::optional<std::string> ParsedArguments::value(const std::string& option) const {
    const auto found = options_.find(option);
    if (found == options_.end()) return std::nullopt;
    return found->second.front();
}

std::vector<std::string> ParsedArguments::values(const std::string& option) const {
    const auto found = options_.find(option);
    if (found == options_.end()) return {};
    return found->second;
}

std::string ParsedArguments::choice(const std::string& option,
                                    std::initializer_list<const char*> allowed,
                                    const std::string& fallback) const {
    const std::optional<std::string> given = value(option);
    if (!given) return fallback;
    if (std::ranges::find(allowed, *given) != allowed.end()) return *given;
    std::string list;
    for (const char* candidate : allowed) list += (list.empty() ? "" : " or ") + std::string(candidate);
    throw UsageError(option + " must be " + list + ", not \"" + *given + "\"");
}

CanvasShape ParsedArguments::aspect() const {
    return named_choice("--aspect", ALL_CANVAS_SHAPES, CanvasShape::tall_9_16);
}

void ParsedArguments::expect_positionals(std::size_t count) const {
    if (positionals_.size() < count) throw UsageError("missing arguments");
    if (positionals_.size() > count) throw UsageError("too many arguments");
}

}  // namespace vistaloom::cli
