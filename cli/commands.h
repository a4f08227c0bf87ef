#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace vistaloom::cli {

// One subcommand of vistaloom-cli. `run` gets the arguments after the
// command's name and returns the exit code; it throws UsageError for a bad
// command line and any other exception for a failure. `err` carries what a
// command shows while it works (progress), never its result.
struct Command {
    const char* name;
    const char* usage;  // the lines after "usage: ", one per form
    int (*run)(std::span<const std::string> args, std::ostream& out, std::ostream& err);
};

int run_still(std::span<const std::string> args, std::ostream& out, std::ostream& err);
inline constexpr Command kStillCommand{
    "still", "vistaloom-cli still [--resize fit|fill] IMAGE OUTPUT.png", run_still};

int run_render(std::span<const std::string> args, std::ostream& out, std::ostream& err);
inline constexpr Command kRenderCommand{
    "render",
    "vistaloom-cli render [--seconds 1-15] [--transitions all|1|3|5|none] [--resize fit|fill]"
    " [--cover N] [--seed N] [--plan FILE] [--frames DIR] [--music FILE]"
    " [--fade none|in|out|both] [--quiet] -o OUTPUT.mp4 IMAGE...",
    run_render};

}  // namespace vistaloom::cli
