#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vistaloom::cli {

// vistaloom-cli render [options] -o OUTPUT.mp4 IMAGE...
// `args` are the words after "render". Returns 0 on success, 1 after a
// failure (one "error: ..." line on `err`), 2 for bad arguments (usage on `err`).
int run_render(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The usage text of the command.
const char* render_usage();

}  // namespace vistaloom::cli
