// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vistaloom {

// The whole of the file at `path` in memory: read. Throws EngineError naming
// the file when it is missing, a folder or cannot be read.
std::vector<std::uint8_t> read_whole_file(const std::string& path);

// The bytes of the file at `path`, mapped while the object lives (read where
// the file cannot be mapped), so that each reader of a file's parts (its
// EXIF, its header, its pixels) takes them from one opening of it. Throws
// as read_whole_file does.
class FileBytes {
public:
    explicit FileBytes(const std::string& path);
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    std::span<const std::uint8_t> bytes() const { return bytes_; }

private:
    struct Opened;  // the file, open while it is mapped
    std::unique_ptr<Opened> opened_;
    std::vector<std::uint8_t> copy_;
    std::span<const std::uint8_t> bytes_;
};

}  // namespace vistaloom
