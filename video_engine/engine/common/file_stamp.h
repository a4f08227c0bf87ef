// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vistaloom {

// A file as it was when read: its time of writing and its size. What was
// made of a file serves again only while its stamp is the same.
struct FileStamp {
    std::filesystem::file_time_type written;
    std::uintmax_t size = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The file's stamp now; none when it cannot be looked at.
std::optional<FileStamp> file_stamp(const std::string& path);

}  // namespace vistaloom
