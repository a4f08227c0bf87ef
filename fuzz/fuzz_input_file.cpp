// SPDX-License-Identifier: GPL-2.0-or-later
#include "fuzz_input_file.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace vistaloom::fuzz {
namespace {

std::filesystem::path scratch_root() {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

}  // namespace

FuzzInputFile::FuzzInputFile(const std::string& name) {
    std::random_device random;
    const auto folder = scratch_root() / ("vistaloom-fuzz-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    folder_ = folder.string();
    path_ = (folder / name).string();
}

FuzzInputFile::~FuzzInputFile() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

const std::string& FuzzInputFile::write(const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) throw std::runtime_error("cannot write the fuzz input " + path_);
    return path_;
}

}  // namespace vistaloom::fuzz
