// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vistaloom::cli {

// Runs one vistaloom-cli command line (without the program name). Returns
// the exit code: 0 success, 1 failure (one "error: ..." line on `err`),
// 2 bad arguments (usage on `err`).
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vistaloom::cli
