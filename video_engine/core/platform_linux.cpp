// SPDX-License-Identifier: GPL-2.0-or-later
#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform.h"
#include "simd.h"

namespace vistaloom {

bool cpu_has_avx2() {
#if defined(VISTALOOM_X86_SIMD)
    __builtin_cpu_init();  // may run before other static constructors
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

namespace platform {
namespace {

constexpr std::size_t huge_page = std::size_t{2} << 20;

[[noreturn]] void fail(const char* step) { throw std::system_error(errno, std::generic_category(), step); }

// An open file descriptor, closed when it goes.
class Descriptor {
public:
    Descriptor(const std::filesystem::path& path, int flags) : descriptor_(open(path.c_str(), flags | O_CLOEXEC)) {
        if (descriptor_ < 0) fail("open");
    }
    ~Descriptor() { close(descriptor_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

// The process's file creation mask, read without changing it (umask() both
// reads and sets, which would race with other threads creating files).
mode_t current_umask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
        }
    }
    return 022;
}

}  // namespace

void* allocate_large(std::size_t bytes) {
    void* block = nullptr;
    if (posix_memalign(&block, huge_page, bytes) != 0) throw std::bad_alloc();
    // Only advice: where huge pages are off or unavailable nothing changes.
    madvise(block, bytes / huge_page * huge_page, MADV_HUGEPAGE);
    return block;
}

void free_large(void* block) noexcept { std::free(block); }

void return_large_blocks_when_freed() {
    // A fixed threshold also stops glibc raising it after each large free.
    static std::once_flag once;
    std::call_once(once, [] {
        if (!sanitized_build) mallopt(M_MMAP_THRESHOLD, 1 << 20);
    });
}

std::uint64_t physical_memory_bytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || page_size <= 0) return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
}

int usable_cores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
        return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }
    return std::max(1, CPU_COUNT(&allowed));
}

std::filesystem::path create_unique_file(const std::filesystem::path& directory,
                                         std::string_view prefix, std::string_view suffix) {
    std::string pattern = (directory / prefix).string();
    pattern.append("XXXXXX").append(suffix);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (descriptor < 0) throw std::system_error(errno, std::generic_category());
    close(descriptor);
    return name.data();
}

std::error_code may_create_file_in(const std::filesystem::path& directory) {
    // As this process is (its effective user and capabilities): a file is
    // made by writing the folder's entries and searching it.
    if (faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return {};
    return {errno, std::generic_category()};
}

void finish_file(const std::filesystem::path& file, std::optional<std::filesystem::perms> kept) {
    // mkstemps makes the file private to its owner.
    const mode_t mode = kept ? static_cast<mode_t>(*kept & std::filesystem::perms::all) : 0666 & ~current_umask();
    // Through one descriptor, so the flush covers the permission bits too.
    const Descriptor file_descriptor(file, O_RDONLY);
    if (fchmod(file_descriptor.get(), mode) != 0) fail("fchmod");
    if (fsync(file_descriptor.get()) != 0) fail("fsync");
}

void flush_directory(const std::filesystem::path& directory) {
    const Descriptor directory_descriptor(directory, O_RDONLY | O_DIRECTORY);
    // Some file systems (some network and FUSE ones) cannot flush a folder.
    if (fsync(directory_descriptor.get()) != 0 && errno != EINVAL && errno != ENOTSUP) fail("fsync");
}

}  // namespace platform
}  // namespace vistaloom
