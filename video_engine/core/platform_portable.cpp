// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>
#include <random>
#include <string>
#include <system_error>
#include <thread>

#include "platform.h"
#include "simd.h"

// Standard C++ only, for desktops other than Linux.

namespace vistaloom {

bool cpu_has_avx2() { return false; }

namespace platform {
namespace {

constexpr std::align_val_t large_alignment{std::size_t{2} << 20};

}  // namespace

void* allocate_large(std::size_t bytes) { return ::operator new(bytes, large_alignment); }

// Standard C++ has no say in how the allocator keeps freed memory.
void return_large_blocks_when_freed() {}

void free_large(void* block) noexcept { ::operator delete(block, large_alignment); }

// Standard C++ cannot tell the memory.
std::uint64_t physical_memory_bytes() { return 0; }

int usable_cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

std::filesystem::path create_unique_file(const std::filesystem::path& directory,
                                         std::string_view prefix, std::string_view suffix) {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<std::size_t> letter(0, sizeof letters - 2);
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        std::string name(prefix);
        for (int i = 0; i < 6; ++i) name.push_back(letters[letter(random)]);
        name.append(suffix);
        const std::filesystem::path path = directory / name;
        // "x": fails instead of opening a file that is already there.
        if (std::FILE* file = std::fopen(path.string().c_str(), "wbx")) {
            std::fclose(file);
            return path;
        }
        error = errno;
        if (error != EEXIST && std::filesystem::exists(path)) error = EEXIST;
    }
    throw std::system_error(error, std::generic_category());
}

// Standard C++ cannot ask: a file is made and removed again at once.
std::error_code may_create_file_in(const std::filesystem::path& directory) {
    try {
        std::error_code ignored;
        std::filesystem::remove(create_unique_file(directory, ".vistaloom-", ".check"), ignored);
        return {};
    } catch (const std::system_error& error) {
        return error.code();
    }
}

// fopen already gives a new file the ordinary permissions. Standard C++
// has no way to flush a file or a folder to the disk; closing the file
// hands its content to the system, which is all it offers.
void finish_file(const std::filesystem::path& file, std::optional<std::filesystem::perms> kept) {
    if (!kept) return;
    std::error_code error;
    std::filesystem::permissions(file, *kept & std::filesystem::perms::all, error);
    if (error) throw std::system_error(error, "permissions");
}

void flush_directory(const std::filesystem::path&) {}

}  // namespace platform
}  // namespace vistaloom
