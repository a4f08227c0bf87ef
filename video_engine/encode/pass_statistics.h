// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace vistaloom {

// The file in which the first of two passes leaves its statistics for the
// second: a new, unique name in the system's temporary folder. x264 writes
// beside it files of its own (the name with ".temp", ".mbtree" and
// ".mbtree.temp" added); the destructor removes them all.
class PassStatistics {
public:
    // Throws EngineError naming `shown_name` when no file can be made there.
    explicit PassStatistics(const std::string& shown_name);
    ~PassStatistics();
    PassStatistics(const PassStatistics&) = delete;
    PassStatistics& operator=(const PassStatistics&) = delete;

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

}  // namespace vistaloom
