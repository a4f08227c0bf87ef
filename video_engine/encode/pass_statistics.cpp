// SPDX-License-Identifier: GPL-2.0-or-later
#include "pass_statistics.h"

#include <system_error>

#include <vistaloom/engine_error.h>
#include "platform.h"
#include "system_error_kind.h"

namespace vistaloom {

PassStatistics::PassStatistics(const std::string& shown_name) {
    try {
        file_ = platform::create_unique_file(std::filesystem::temp_directory_path(),
                                             "vistaloom-pass-", ".log");
    } catch (const std::system_error& error) {
        throw EngineError(kind_of_system_error(error.code(), ErrorKind::output_not_writable),
                          shown_name,
                          "cannot make the file of the first pass: " + error.code().message());
    }
}

PassStatistics::~PassStatistics() {
    std::error_code ignored;
    for (const char* added : {"", ".temp", ".mbtree", ".mbtree.temp"}) {
        std::filesystem::remove(file_.string() + added, ignored);
    }
}

}  // namespace vistaloom
