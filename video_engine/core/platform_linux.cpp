#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <system_error>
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

void give_new_file_permissions(const std::filesystem::path& file) {
    // mkstemps makes the file private to its owner.
    if (chmod(file.c_str(), 0666 & ~current_umask()) != 0) {
        throw std::system_error(errno, std::generic_category());
    }
}

}  // namespace platform
}  // namespace vistaloom
