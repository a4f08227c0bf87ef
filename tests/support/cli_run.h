// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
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

// The whole of a file the command wrote (a story, a plan, a video), as bytes.
inline std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace vistaloom::test_support
