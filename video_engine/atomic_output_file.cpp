#include "atomic_output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine_error.h"

namespace vistaloom {
namespace {

constexpr char temporary_suffix[] = ".part";

std::string errno_text(int error) { return std::strerror(error); }

// The process's file creation mask, read without changing it (umask() both
// reads and sets, which would race with other threads creating files).
mode_t current_umask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    return 022;
}

}  // namespace

AtomicOutputFile::AtomicOutputFile(std::filesystem::path target) : target_(std::move(target)) {
    if (!target_.has_filename()) {
        throw EngineError("\"" + target_.string() + "\": the output path names no file");
    }
    const std::filesystem::path directory =
        target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
    std::string hidden_name = ".";
    hidden_name.append(target_.filename().string()).append(".XXXXXX").append(temporary_suffix);
    const std::string pattern = (directory / hidden_name).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = mkstemps(name.data(), static_cast<int>(sizeof temporary_suffix - 1));
    if (descriptor < 0) {
        throw EngineError(target_.string() + ": cannot create the file: " + errno_text(errno));
    }
    close(descriptor);
    temporary_ = name.data();
}

AtomicOutputFile::~AtomicOutputFile() {
    if (!committed_) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

void AtomicOutputFile::commit() {
    // mkstemps makes the file private to its owner; the finished file gets
    // the usual permissions of a new file instead.
    if (chmod(temporary_.c_str(), 0666 & ~current_umask()) != 0) {
        throw EngineError(target_.string() + ": cannot set the file's permissions: " +
                          errno_text(errno));
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        throw EngineError(target_.string() + ": cannot replace the file: " + errno_text(errno));
    }
    committed_ = true;
}

}  // namespace vistaloom
