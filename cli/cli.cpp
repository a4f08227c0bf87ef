// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli.h"

#include <algorithm>
#include <array>
#include <exception>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "arguments.h"
#include "commands.h"

namespace vistaloom::cli {
namespace {

constexpr std::array kCommands = {kStillCommand, kRenderCommand, kPickCommand};

#ifndef VISTALOOM_VERSION
#error "VISTALOOM_VERSION must come from the build (the project's version)"
#endif

// Every form, one a line, under `heading`: "usage:" after a bad command
// line as before, "Usage:" in the help, which help2man reads as the synopsis.
void print_usage(std::ostream& stream, std::string_view heading = "usage:") {
    std::string lead = std::string(heading) + " ";
    for (const Command& command : kCommands) {
        stream << lead << command.usage << "\n";
        lead = "  or:  ";
    }
    stream << lead << "vistaloom-cli COMMAND --help\n"
           << lead << "vistaloom-cli --version\n";
}

// Each line of a command's help indented by two spaces, blank lines kept.
std::string indented(std::string_view text) {
    std::string result;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (end > start) result.append("  ").append(text.substr(start, end - start));
        result.push_back('\n');
        start = end + 1;
    }
    return result;
}

// The whole help: what the program does, every form, and each command's
// options. Also the source of the manual page, so it reads as one.
void print_help(std::ostream& stream) {
    print_usage(stream, "Usage:");
    stream << "\nMakes slideshow videos from still images and music, portrait unless --aspect\n"
              "asks for another shape, without a window: the same videos as the vistaloom\n"
              "program makes.\n";
    for (const Command& command : kCommands)
        stream << "\nvistaloom-cli " << command.name << ":\n" << indented(command.help);
    stream << "\nExit status:\n"
              "  0 on success, 1 on a failure (\"error: ...\" on stderr), 2 on a bad\n"
              "  command line.\n";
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
        print_help(out);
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
