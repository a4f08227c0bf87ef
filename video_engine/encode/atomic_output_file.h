#pragma once

#include <filesystem>

namespace vistaloom {

// A file that appears at its path only when it is complete. Writing goes to
// a new temporary file beside the target (".<name>.XXXXXX.part", unique), and
// commit() renames it over the target in one step. Until then a file already
// at the target stays untouched; a destroyed, uncommitted object removes its
// temporary file, so a failed or cancelled run leaves nothing behind.
class AtomicOutputFile {
public:
    // Creates the temporary file. Throws EngineError naming `target` when its
    // directory cannot take a new file.
    explicit AtomicOutputFile(std::filesystem::path target);
    ~AtomicOutputFile();
    AtomicOutputFile(const AtomicOutputFile&) = delete;
    AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

    const std::filesystem::path& target() const { return target_; }
    // Where the content is written until commit().
    const std::filesystem::path& temporary() const { return temporary_; }

    // Gives the file the permissions a newly created file would get, then
    // replaces the target with it. Throws EngineError on failure (the
    // temporary file is then removed by the destructor).
    void commit();

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    bool committed_ = false;
};

}  // namespace vistaloom
