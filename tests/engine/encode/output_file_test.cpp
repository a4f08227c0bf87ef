// SPDX-License-Identifier: GPL-2.0-or-later
// The check of an output path before a run: what it finds wrong, told as a
// problem the window can put in words, and the file it names.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/scratch_directory.h"
#include <vistaloom/output_file.h>

namespace vistaloom {
namespace {

namespace fs = std::filesystem;
using test_support::ScopedWorkingDirectory;
using test_support::ScratchDirectory;

// While it lives, the permission bits bind this thread as they bind any
// user: root's power to pass them by (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH)
// leaves its effective capabilities. The tests run as root, for whom a folder
// without write permission is writable all the same. For any other user
// nothing changes.
class PermissionBitsBind {
public:
    PermissionBitsBind() {
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        lowered_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~PermissionBitsBind() {
        if (lowered_) syscall(SYS_capset, &header_, saved_);
    }
    PermissionBitsBind(const PermissionBitsBind&) = delete;
    PermissionBitsBind& operator=(const PermissionBitsBind&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

void write_all(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::string read_all(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What the check finds wrong with a path; nothing when it is usable.
std::optional<OutputFileError> check(const std::string& path) {
    try {
        check_output_file(path);
    } catch (const OutputFileError& error) {
        return error;
    }
    return std::nullopt;
}

TEST(OutputFile, TellsWhatIsWrongAndNamesTheFile) {
    ScratchDirectory dir;
    const std::string root = dir.path().string();
    write_all(dir / "afile", "not a folder");
    fs::create_directory(dir / "locked");
    ASSERT_EQ(chmod((dir / "locked").c_str(), 0555), 0);
    fs::create_directory(dir / "taken.mp4");
    ASSERT_EQ(mkfifo((dir / "pipe.mp4").c_str(), 0644), 0);
    write_all(dir / "read-only.mp4", "earlier");
    ASSERT_EQ(chmod((dir / "read-only.mp4").c_str(), 0444), 0);
    // Others may write it, its owner (this process) may not.
    write_all(dir / "others-only.mp4", "earlier");
    ASSERT_EQ(chmod((dir / "others-only.mp4").c_str(), 0446), 0);
    write_all(dir / "earlier.mp4", "earlier");
    fs::create_symlink(dir / "locked" / "video.mp4", dir / "into-locked.mp4");

    const struct {
        const char* label;
        std::string path;
        std::optional<OutputProblem> problem;  // none: the path is usable
        std::string folder;                    // the folder concerned
        std::string reason;
    } cases[] = {
        {"nothing there yet", root + "/new.mp4", std::nullopt, "", ""},
        {"a file to replace", root + "/earlier.mp4", std::nullopt, "", ""},
        {"a file where the folder should be", root + "/afile/out.mp4", OutputProblem::folder_is_file,
         root + "/afile", root + "/afile is a file, not a folder"},
        {"a file where a folder above should be", root + "/afile/sub/out.mp4", OutputProblem::folder_is_file,
         root + "/afile", root + "/afile is a file, not a folder"},
        {"a missing folder", root + "/missing/out.mp4", OutputProblem::folder_missing, root + "/missing",
         "the folder " + root + "/missing does not exist"},
        {"a folder without write permission", root + "/locked/out.mp4", OutputProblem::folder_not_writable,
         root + "/locked", "no permission to write in the folder " + root + "/locked"},
        {"a link into a folder without write permission", root + "/into-locked.mp4",
         OutputProblem::folder_not_writable, root + "/locked",
         "no permission to write in the folder " + root + "/locked"},
        {"a folder at the path", root + "/taken.mp4", OutputProblem::names_folder, root,
         "the output path names a folder"},
        {"a pipe at the path", root + "/pipe.mp4", OutputProblem::special_file, root,
         "the output path names a device or other special file"},
        {"a read-only file", root + "/read-only.mp4", OutputProblem::file_read_only, root, "the file is read-only"},
        {"a file this process may not write", root + "/others-only.mp4", OutputProblem::file_not_writable, root,
         "cannot write to the file: Permission denied"},
    };
    const PermissionBitsBind bound;
    if (faccessat(AT_FDCWD, (dir / "locked").c_str(), W_OK, AT_EACCESS) == 0) GTEST_SKIP() << "permission bits do not bind this process";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<OutputFileError> error = check(c.path);
        if (!c.problem) {
            EXPECT_FALSE(error) << error->what();
            continue;
        }
        ASSERT_TRUE(error) << "accepted " << c.path;
        EXPECT_EQ(error->problem(), *c.problem);
        EXPECT_EQ(error->kind(), ErrorKind::output_not_writable);
        EXPECT_EQ(error->file(), c.path);
        EXPECT_EQ(error->folder(), c.folder);
        EXPECT_EQ(std::string(error->what()), c.path + ": " + c.reason);
    }
    // Nothing was made or changed.
    EXPECT_FALSE(fs::exists(dir / "new.mp4"));
    EXPECT_EQ(read_all(dir / "earlier.mp4"), "earlier");
    EXPECT_EQ(read_all(dir / "others-only.mp4"), "earlier");
    EXPECT_TRUE(fs::is_empty(dir / "locked"));
}

TEST(OutputFile, ABareNameLiesInTheWorkingFolder) {
    ScratchDirectory dir;
    fs::create_directory(dir / "locked");
    ASSERT_EQ(chmod((dir / "locked").c_str(), 0555), 0);
    const PermissionBitsBind bound;
    if (faccessat(AT_FDCWD, (dir / "locked").c_str(), W_OK, AT_EACCESS) == 0) GTEST_SKIP() << "permission bits do not bind this process";
    {
        const ScopedWorkingDirectory inside(dir.path());
        EXPECT_FALSE(check("bare.mp4"));
    }
    const ScopedWorkingDirectory inside(dir / "locked");
    const std::optional<OutputFileError> error = check("bare.mp4");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->problem(), OutputProblem::folder_not_writable);
    EXPECT_EQ(error->folder(), ".");
}

}  // namespace
}  // namespace vistaloom
