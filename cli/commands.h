#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace vistaloom::cli {

// One subcommand of vistaloom-cli. `run` gets the arguments after the
// command's name and returns the exit code; it throws UsageError for a bad
// command line and any other exception for a failure.
struct Command {
    const char* name;
    const char* usage;  // the lines after "usage: ", one per form
    int (*run)(std::span<const std::string> args, std::ostream& out);
};

int run_still(std::span<const std::string> args, std::ostream& out);
inline constexpr Command kStillCommand{
    "still", "vistaloom-cli still [--resize fit|fill] IMAGE OUTPUT.png", run_still};

}  // namespace vistaloom::cli
