#include "atomic_output_file.h"

#include <string>
#include <system_error>

#include <vistaloom/engine_error.h>
#include "platform.h"

namespace vistaloom {

AtomicOutputFile::AtomicOutputFile(std::filesystem::path target) : target_(std::move(target)) {
    if (!target_.has_filename()) {
        throw EngineError("\"" + target_.string() + "\": the output path names no file");
    }
    const std::filesystem::path directory =
        target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
    // Hidden, and named after the file it becomes. Built by appending: g++ 12
    // misreads a literal followed by string operator+ as an overlapping copy.
    std::string prefix = ".";
    prefix.append(target_.filename().string()).append(".");
    try {
        temporary_ = platform::create_unique_file(directory, prefix, ".part");
    } catch (const std::system_error& error) {
        throw EngineError(target_.string() + ": cannot create the file: " + error.code().message());
    }
}

AtomicOutputFile::~AtomicOutputFile() {
    if (!committed_) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

void AtomicOutputFile::commit() {
    try {
        platform::give_new_file_permissions(temporary_);
    } catch (const std::system_error& error) {
        throw EngineError(target_.string() + ": cannot set the file's permissions: " +
                          error.code().message());
    }
    std::error_code renamed;
    std::filesystem::rename(temporary_, target_, renamed);
    if (renamed) {
        throw EngineError(target_.string() + ": cannot replace the file: " + renamed.message());
    }
    committed_ = true;
}

}  // namespace vistaloom
