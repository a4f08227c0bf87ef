// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vistaloom::fuzz {

// The fuzzer's bytes as a file, for decoders that read from a path. The
// file lives in a private folder under /dev/shm (or the temporary
// directory) and is rewritten for every input.
class FuzzInputFile {
public:
    explicit FuzzInputFile(const std::string& name);
    ~FuzzInputFile();
    FuzzInputFile(const FuzzInputFile&) = delete;
    FuzzInputFile& operator=(const FuzzInputFile&) = delete;

    // Writes the bytes and returns the file's path.
    const std::string& write(const std::uint8_t* data, std::size_t size);

private:
    std::string folder_;
    std::string path_;
};

}  // namespace vistaloom::fuzz
