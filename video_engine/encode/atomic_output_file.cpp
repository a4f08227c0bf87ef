// SPDX-License-Identifier: GPL-2.0-or-later
#include "atomic_output_file.h"

#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include <vistaloom/engine_error.h>
#include <vistaloom/output_file.h>
#include "link_target.h"
#include "platform.h"
#include "system_error_kind.h"

namespace vistaloom {
namespace {

namespace fs = std::filesystem;

// The temporary file's name holds at most this much of the target's name:
// with the dot, the unique part and ".part" it stays far below the 255 bytes
// a name may have, whatever the target's name.
constexpr std::size_t kept_name_bytes = 64;

// The first bytes of `name`, at most `limit`, never ending inside a UTF-8
// sequence.
std::string name_prefix(const std::string& name, std::size_t limit) {
    if (name.size() <= limit) return name;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

}  // namespace

AtomicOutputFile::AtomicOutputFile(fs::path target) : target_(std::move(target)) {
    if (!target_.has_filename()) {
        // Nothing here is a file to name: the message quotes the path as given.
        throw EngineError(ErrorKind::output_not_writable,
                          "\"" + target_.string() + "\": the output path names no file");
    }
    check_output_file(target_.string());
    std::error_code error;
    destination_ = follow_links(target_, error);
    if (error) {
        throw EngineError(kind_of_system_error(error, ErrorKind::output_not_writable),
                          target_.string(), "cannot follow the link: " + error.message());
    }
    directory_ = destination_.has_parent_path() ? destination_.parent_path() : fs::path(".");
    // Hidden, and named after the file it becomes. Built by appending: g++ 12
    // misreads a literal followed by string operator+ as an overlapping copy.
    std::string prefix = ".";
    prefix.append(name_prefix(destination_.filename().string(), kept_name_bytes)).append(".");
    try {
        temporary_ = platform::create_unique_file(directory_, prefix, ".part");
    } catch (const std::system_error& error) {
        throw EngineError(kind_of_system_error(error.code(), ErrorKind::output_not_writable),
                          target_.string(), "cannot create the file: " + error.code().message());
    }
}

AtomicOutputFile::~AtomicOutputFile() {
    if (!committed_) {
        std::error_code ignored;
        fs::remove(temporary_, ignored);
    }
}

void AtomicOutputFile::commit() {
    std::optional<fs::perms> kept;
    std::error_code error;
    if (const fs::file_status earlier = fs::status(destination_, error); fs::is_regular_file(earlier)) {
        kept = earlier.permissions();
    }
    try {
        platform::finish_file(temporary_, kept);
    } catch (const std::system_error& failure) {
        throw EngineError(kind_of_system_error(failure.code(), ErrorKind::output_not_writable),
                          target_.string(),
                          std::string("cannot complete the file on disk: ") + failure.what());
    }
    fs::rename(temporary_, destination_, error);
    if (error) {
        throw EngineError(kind_of_system_error(error, ErrorKind::output_not_writable),
                          target_.string(), "cannot replace the file: " + error.message());
    }
    committed_ = true;
    try {
        platform::flush_directory(directory_);
    } catch (const std::system_error& failure) {
        throw EngineError(kind_of_system_error(failure.code(), ErrorKind::output_not_writable),
                          target_.string(),
                          std::string("cannot complete the folder on disk: ") + failure.what());
    }
}

void write_whole_file(const std::string& path, std::string_view contents) {
    AtomicOutputFile output{fs::path(path)};
    {
        std::ofstream out(output.temporary(), std::ios::binary | std::ios::trunc);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        out.close();
        if (!out) {
            throw EngineError(ErrorKind::output_not_writable, path, "cannot write the file");
        }
    }
    output.commit();
}

}  // namespace vistaloom
