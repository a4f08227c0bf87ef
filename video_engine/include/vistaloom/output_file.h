// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

#include <vistaloom/engine_error.h>

namespace vistaloom {

// What keeps a finished video from being written to its path.
enum class OutputProblem {
    // The folder it goes in:
    folder_is_file,       // a file stands where the folder (or one above it) should be
    folder_missing,       // the folder does not exist
    folder_not_writable,  // no permission to make a file in the folder
    read_only_disk,       // the folder or the file is on a file system mounted read-only
    // What is at the path itself:
    names_folder,         // a folder
    special_file,         // a device, a pipe or another special file
    file_read_only,       // a file without any write permission bit
    file_not_writable,    // a file the system will not let this process write (held open
                          // by another program, or no permission)
    other,                // anything else: a name too long, links in a loop, a disk fault
};

// An output path the video cannot be written to: the file as given, what is
// wrong, and where it lies (the folder concerned: the one missing or not
// writable, the file that stands in its place, or the folder the file is
// in). The message is "{file}: {reason}", in English.
class OutputFileError : public EngineError {
public:
    OutputFileError(OutputProblem problem, ErrorKind kind, std::string file, std::string folder,
                    const std::string& reason, SourceLocation where = SourceLocation::current())
        : EngineError(kind, std::move(file), reason, where), problem_(problem),
          folder_(std::move(folder)) {}

    OutputProblem problem() const noexcept { return problem_; }
    const std::string& folder() const noexcept { return folder_; }

private:
    OutputProblem problem_;
    std::string folder_;
};

// Checks, without changing anything, that a finished video may be written at
// `path`: its folder exists and this process may make a file in it (where
// a symbolic link at the path leads: its file's folder), and what is at the
// path is nothing, or a regular file that is not read-only and that the
// system lets this process open for writing. Throws OutputFileError (kind
// output_not_writable, or disk_full or out_of_memory when the system says so)
// otherwise. A bare file name lies in the working folder.
//
// Read-only means without any write permission bit: the rename that puts a
// finished video in place needs only the folder's permission, so without
// this check a read-only file would be replaced all the same.
void check_output_file(const std::string& path);

// Writes `contents` as the whole file at `path`, as a video is written: it
// appears there only once complete, flushed to disk, keeping what it
// replaces (check_output_file first, then AtomicOutputFile's rules); a
// failure leaves what was there untouched. Throws EngineError naming the file.
void write_whole_file(const std::string& path, std::string_view contents);

}  // namespace vistaloom
