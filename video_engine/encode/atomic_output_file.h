// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>

namespace vistaloom {

// A file that appears at its path only when it is complete. Writing goes to
// a new temporary file beside the target (".<name>.XXXXXX.part", unique, the
// name cut short so that any valid target name leaves room for it), and
// commit() renames it over the target in one step. Until then a file already
// at the target stays untouched; a destroyed, uncommitted object removes its
// temporary file, so a failed or cancelled run leaves nothing behind.
//
// The finished file keeps what it replaces: the permission bits of an earlier
// file, and a symbolic link at the target, whose file is replaced instead.
class AtomicOutputFile {
public:
    // Creates the temporary file. Throws EngineError naming `target` when
    // what is there may not be replaced (check_output_file) or its directory
    // cannot take a new file.
    explicit AtomicOutputFile(std::filesystem::path target);
    ~AtomicOutputFile();
    AtomicOutputFile(const AtomicOutputFile&) = delete;
    AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

    const std::filesystem::path& target() const { return target_; }
    // Where the content is written until commit().
    const std::filesystem::path& temporary() const { return temporary_; }

    // Gives the file the permission bits of the file it replaces (a new one
    // those of an ordinary new file), flushes it to disk, renames it over the
    // file and flushes the folder, so that once this returns the finished file
    // survives a power loss. Throws EngineError on failure (the temporary file
    // is then removed by the destructor, unless the rename had been made).
    void commit();

private:
    std::filesystem::path target_;       // as given, for messages
    std::filesystem::path destination_;  // the file replaced: target_, links followed
    std::filesystem::path directory_;    // of destination_
    std::filesystem::path temporary_;
    bool committed_ = false;
};

}  // namespace vistaloom
