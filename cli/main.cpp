// SPDX-License-Identifier: GPL-2.0-or-later
#include <iostream>
#include <string>
#include <vector>

#include <vistaloom/qt_log.h>
#include "cli.h"

int main(int argc, char* argv[]) {
    vistaloom::quiet_qt_log();
    std::vector<std::string> args(argv + 1, argv + argc);
    return vistaloom::cli::run(args, std::cout, std::cerr);
}
