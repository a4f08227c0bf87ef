// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/output_file.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "link_target.h"
#include "platform.h"
#include "system_error_kind.h"

namespace vistaloom {
namespace {

namespace fs = std::filesystem;

// Throws the problem of the file at `path`, which lies in `folder`.
[[noreturn]] void refuse(OutputProblem problem, const std::string& path, const fs::path& folder,
                         const std::string& reason, ErrorKind kind = ErrorKind::output_not_writable,
                         SourceLocation where = SourceLocation::current()) {
    throw OutputFileError(problem, kind, path, folder.string(), reason, where);
}

// The problem a system error tells, when writing in a folder or a file met it.
OutputProblem problem_of(const std::error_code& error, OutputProblem refused) {
    if (error == std::errc::read_only_file_system) return OutputProblem::read_only_disk;
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) return refused;
    return OutputProblem::other;
}

// The nearest of `folder` and the folders above it that is not a folder,
// when a file stands in the way; else `folder` itself.
fs::path file_in_the_way(const fs::path& folder) {
    for (fs::path above = folder; !above.empty(); above = above.parent_path()) {
        std::error_code ignored;
        const fs::file_status status = fs::status(above, ignored);
        if (fs::exists(status) && !fs::is_directory(status)) return above;
        if (above == above.parent_path()) break;
    }
    return folder;
}

void check_folder(const std::string& path, const fs::path& folder) {
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (error == std::errc::not_a_directory || (fs::exists(status) && !fs::is_directory(status))) {
        const fs::path file = file_in_the_way(folder);
        refuse(OutputProblem::folder_is_file, path, file, file.string() + " is a file, not a folder");
    }
    if (error == std::errc::no_such_file_or_directory) {
        refuse(OutputProblem::folder_missing, path, folder, "the folder " + folder.string() + " does not exist");
    }
    if (!error) error = platform::may_create_file_in(folder);
    if (!error) return;
    const OutputProblem problem = problem_of(error, OutputProblem::folder_not_writable);
    switch (problem) {
    case OutputProblem::folder_not_writable:
        refuse(problem, path, folder, "no permission to write in the folder " + folder.string());
    case OutputProblem::read_only_disk:
        refuse(problem, path, folder, "the folder " + folder.string() + " is on a read-only file system");
    default:
        refuse(problem, path, folder, "cannot write in the folder " + folder.string() + ": " + error.message(),
               kind_of_system_error(error, ErrorKind::output_not_writable));
    }
}

void check_file(const std::string& path, const fs::path& folder) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) return;
    if (error) {
        refuse(OutputProblem::other, path, folder, "cannot look at the file: " + error.message(),
               kind_of_system_error(error, ErrorKind::output_not_writable));
    }
    if (status.type() == fs::file_type::directory) {
        refuse(OutputProblem::names_folder, path, folder, "the output path names a folder");
    }
    if (status.type() != fs::file_type::regular) {
        refuse(OutputProblem::special_file, path, folder, "the output path names a device or other special file");
    }
    constexpr fs::perms writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((status.permissions() & writable) == fs::perms::none) {
        refuse(OutputProblem::file_read_only, path, folder, "the file is read-only");
    }
    // Opened for appending and closed at once, writing nothing: a file the
    // system will not let this process write shows now.
    errno = 0;
    std::FILE* trial = std::fopen(path.c_str(), "ab");
    if (!trial) {
        const int reason = errno;
        const std::error_code code(reason ? reason : EACCES, std::generic_category());
        refuse(problem_of(code, OutputProblem::file_not_writable), path, folder,
               "cannot write to the file: " + (reason ? code.message() : "refused"),
               kind_of_system_error(reason, ErrorKind::output_not_writable));
    }
    std::fclose(trial);
}

}  // namespace

void check_output_file(const std::string& path) {
    // The folder that matters is that of the file a link leads to, where the
    // finished video is made.
    std::error_code error;
    const fs::path destination = follow_links(path, error);
    const fs::path folder = destination.has_parent_path() ? destination.parent_path() : fs::path(".");
    if (error) {
        refuse(OutputProblem::other, path, folder, "cannot follow the link: " + error.message(),
               kind_of_system_error(error, ErrorKind::output_not_writable));
    }
    check_folder(path, folder);
    check_file(path, folder);
}

}  // namespace vistaloom
