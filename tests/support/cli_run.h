// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli.h"

namespace vistaloom::test_support {

// What one vistaloom-cli command line gave: its exit code and what it
// printed on stdout and stderr.
struct CliOutcome {
    int code = 0;
    std::string out;
    std::string err;
};

// Runs a command line through the CLI's own entry, in this process.
inline CliOutcome run_cli(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = cli::run(args, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace vistaloom::test_support
