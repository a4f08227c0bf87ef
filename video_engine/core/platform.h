// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

// What the engine needs of the operating system beyond standard C++ and
// Qt. Built from platform_linux.cpp, or from platform_portable.cpp (standard
// C++ only) with the CMake option VISTALOOM_PORTABLE_PLATFORM.

namespace vistaloom::platform {

// Whether this build carries the sanitizers, which must see every
// allocation and free as it happens.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool sanitized_build = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool sanitized_build = true;
#else
inline constexpr bool sanitized_build = false;
#endif
#else
inline constexpr bool sanitized_build = false;
#endif

// Storage for a large pixel buffer (a decoded photo): 2 MB aligned, and on
// Linux offered transparent huge pages, which makes first touching it
// several times cheaper. Throws std::bad_alloc. Free with free_large.
void* allocate_large(std::size_t bytes);
void free_large(void* block) noexcept;

// Has the C library take blocks of a megabyte and more straight from the
// system and give each back when it is freed, instead of keeping freed
// blocks in the pools of the threads that used them: a video decoder's
// frames, all freed when its clip closes, then leave nothing behind for
// the next clip's decoder (on its own threads) to miss. Once is enough;
// later calls do nothing.
void return_large_blocks_when_freed();

// The machine's physical memory in bytes; 0 when it cannot be told.
std::uint64_t physical_memory_bytes();

// How many processors this process may run on (its affinity, as `taskset`
// sets it), at least one.
int usable_cores();

// Creates a new, empty file in `directory` named `prefix`, a unique part
// and `suffix`, and returns its path. Throws std::system_error.
std::filesystem::path create_unique_file(const std::filesystem::path& directory,
                                         std::string_view prefix, std::string_view suffix);

// Whether this process may make a new file in `directory`: no error, or
// why not (permission denied, a read-only file system, no such folder...).
// Leaves nothing behind there.
std::error_code may_create_file_in(const std::filesystem::path& directory);

// Readies a file made by create_unique_file to be renamed into place: gives
// it the permission bits `kept` (those of the file it replaces) or, without
// them, those an ordinary new file gets (read and write as the process's
// file creation mask allows); then flushes its content and those bits to
// the disk, so that after the rename a power loss cannot leave an empty
// file. Throws std::system_error naming the step that failed.
void finish_file(const std::filesystem::path& file, std::optional<std::filesystem::perms> kept);

// Flushes the entries of `directory` (a rename just made in it) to the
// disk. Throws std::system_error; a file system that cannot flush a folder
// at all is not an error.
void flush_directory(const std::filesystem::path& directory);

}  // namespace vistaloom::platform
