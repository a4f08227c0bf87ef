// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli.h"

#include <algorithm>
#include <array>
#include <exception>
#include <ostream>
#include <span>

#include "arguments.h"
#include "commands.h"

namespace vistaloom::cli {
namespace {

constexpr std::array kCommands = {kStillCommand, kRenderCommand};

#ifndef VISTALOOM_VERSION
#error "VISTALOOM_VERSION must come from the build (the project's version)"
#endif

void print_usage(std::ostream& stream) {
    stream << "usage:\n";
    for (const Command& command : kCommands) stream << "  " << command.usage << "\n";
    stream << "  vistaloom-cli COMMAND --help\n"
           << "  vistaloom-cli --version\n";
}

bool is_help(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

// Whether the command's own arguments ask for its help; after "--" every
// argument is a file name.
bool asks_for_help(std::span<const std::string> args) {
    const auto options_end = std::ranges::find(args, std::string("--"));
    return std::any_of(args.begin(), options_end, is_help);
}

int usage_error(std::ostream& err, const std::string& problem) {
    err << "vistaloom-cli: " << problem << "\n";
    print_usage(err);
    return 2;
}

// Failures are reported on exactly one line.
std::string single_line(std::string message) {
    std::ranges::replace(message, '\n', ' ');
    std::ranges::replace(message, '\r', ' ');
    return message;
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return usage_error(err, "no command given");
    if (is_help(args[0]) || args[0] == "help") {
        print_usage(out);
        return 0;
    }
    if (args[0] == "--version") {
        out << "vistaloom-cli " << VISTALOOM_VERSION << "\n";
        return 0;
    }
    const auto command = std::ranges::find_if(
        kCommands, [&](const Command& candidate) { return args[0] == candidate.name; });
    if (command == kCommands.end()) return usage_error(err, "unknown command \"" + args[0] + "\"");
    if (asks_for_help(std::span(args).subspan(1))) {
        out << "usage: " << command->usage << "\n\n" << command->help;
        return 0;
    }

    try {
        return command->run(std::span(args).subspan(1), out, err);
    } catch (const UsageError& error) {
        err << "vistaloom-cli " << command->name << ": " << error.what() << "\n"
            << "usage: " << command->usage << "\n";
        return 2;
    } catch (const std::exception& error) {
        err << "error: " << single_line(error.what()) << "\n";
        return 1;
    }
}

}  // namespace vistaloom::cli
