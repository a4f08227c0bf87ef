// SPDX-License-Identifier: GPL-2.0-or-later
#include "atomic_output_file.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

#include <vistaloom/engine_error.h>
#include <vistaloom/output_file.h>
#include "platform.h"
#include "system_error_kind.h"

namespace vistaloom {
namespace {

namespace fs = std::filesystem;

// The temporary file's name holds at most this much of the target's name:
// with the dot, the unique part and ".part" it stays far below the 255 bytes
// a name may have, whatever the target's name.
constexpr std::size_t kept_name_bytes = 64;

// The kernel follows at most 40 links in a row.
constexpr int max_links = 40;

// The first bytes of `name`, at most `limit`, never ending inside a UTF-8
// sequence.
std::string name_prefix(const std::string& name, std::size_t limit) {
    if (name.size() <= limit) return name;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

// Where writing to `path` lands: a symbolic link there followed (link after
// link) to the file it names, which need not exist yet.
fs::path follow_links(const fs::path& target) {
    fs::path path = target;
    for (int hops = 0; hops < max_links; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(path, error)) return path;
        const fs::path link = fs::read_symlink(path, error);
        if (error) {
            throw EngineError(kind_of_system_error(error, ErrorKind::output_not_writable),
                              target.string(), "cannot read the link: " + error.message());
        }
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    throw EngineError(ErrorKind::output_not_writable, target.string(),
                      std::make_error_code(std::errc::too_many_symbolic_link_levels).message());
}

}  // namespace

void check_output_file(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) return;
    if (error) {
        throw EngineError(kind_of_system_error(error, ErrorKind::output_not_writable), path,
                          "cannot look at the file: " + error.message());
    }
    if (status.type() == fs::file_type::directory) {
        throw EngineError(ErrorKind::output_not_writable, path, "the output path names a folder");
    }
    if (status.type() != fs::file_type::regular) {
        throw EngineError(ErrorKind::output_not_writable, path,
                          "the output path names a device or other special file");
    }
    constexpr fs::perms writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((status.permissions() & writable) == fs::perms::none) {
        throw EngineError(ErrorKind::output_not_writable, path, "the file is read-only");
    }
    // Opened for appending and closed at once, writing nothing: a file the
    // system will not let this process write shows now.
    errno = 0;
    std::FILE* trial = std::fopen(path.c_str(), "ab");
    if (!trial) {
        const int reason = errno;
        throw EngineError(kind_of_system_error(reason, ErrorKind::output_not_writable), path,
                          "cannot write to the file: " +
                              (reason ? std::generic_category().message(reason) : "refused"));
    }
    std::fclose(trial);
}

AtomicOutputFile::AtomicOutputFile(fs::path target) : target_(std::move(target)) {
    if (!target_.has_filename()) {
        // Nothing here is a file to name: the message quotes the path as given.
        throw EngineError(ErrorKind::output_not_writable,
                          "\"" + target_.string() + "\": the output path names no file");
    }
    check_output_file(target_.string());
    destination_ = follow_links(target_);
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

}  // namespace vistaloom
