// SPDX-License-Identifier: GPL-2.0-or-later
#include "file_stamp.h"

namespace vistaloom {

std::optional<FileStamp> file_stamp(const std::string& path) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    return FileStamp{written, size};
}

}  // namespace vistaloom
