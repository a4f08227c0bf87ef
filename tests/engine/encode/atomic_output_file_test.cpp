// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>

#include "atomic_output_file.h"
#include "support/engine_failure.h"
#include "support/scratch_directory.h"
#include <vistaloom/engine_error.h>

namespace vistaloom {
namespace {

using test_support::engine_failure;
using test_support::ScratchDirectory;

std::string read_all(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_all(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

mode_t mode_of(const std::filesystem::path& file) {
    struct stat info {};
    EXPECT_EQ(stat(file.c_str(), &info), 0) << file;
    return info.st_mode & 07777;
}

// The temporary files of a folder: hidden names ending in ".part".
std::vector<std::string> temporaries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".") && name.ends_with(".part")) names.push_back(name);
    }
    return names;
}

TEST(AtomicOutputFile, WritesBesideTheTargetAndReplacesItOnlyOnCommit) {
    ScratchDirectory dir;
    const auto target = dir / "video.mp4";
    write_all(target, "earlier");
    {
        AtomicOutputFile output(target);
        EXPECT_EQ(output.temporary().parent_path(), target.parent_path());
        const std::string name = output.temporary().filename().string();
        EXPECT_TRUE(name.starts_with(".video.mp4.") && name.ends_with(".part")) << name;
        write_all(output.temporary(), "new");
        EXPECT_EQ(read_all(target), "earlier");
        output.commit();
    }
    EXPECT_EQ(read_all(target), "new");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"video.mp4"});
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IRGRP, 0u) << "the finished file keeps the private mode of a temporary file";
}

TEST(AtomicOutputFile, WithoutCommitLeavesAnEarlierFileAndNoTemporary) {
    ScratchDirectory dir;
    const auto target = dir / "video.mp4";
    write_all(target, "earlier");
    {
        AtomicOutputFile output(target);
        write_all(output.temporary(), "half written");
    }
    EXPECT_EQ(read_all(target), "earlier");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"video.mp4"});
}

TEST(AtomicOutputFile, TwoWritersToOneTargetGetTheirOwnTemporaries) {
    ScratchDirectory dir;
    AtomicOutputFile first(dir / "video.mp4");
    AtomicOutputFile second(dir / "video.mp4");
    EXPECT_NE(first.temporary(), second.temporary());
}

TEST(AtomicOutputFile, ADirectoryThatCannotTakeTheFileIsAnErrorNamingIt) {
    ScratchDirectory dir;
    for (const std::filesystem::path& target :
         std::vector<std::filesystem::path>{dir / "missing" / "video.mp4", "/proc/vistaloom-video.mp4"}) {
        const auto failure = engine_failure([&] { AtomicOutputFile output(target); });
        ASSERT_TRUE(failure) << "created a file for " << target;
        EXPECT_NE(std::string(failure->what()).find(target.string()), std::string::npos) << failure->what();
        EXPECT_EQ(failure->kind(), ErrorKind::output_not_writable);
        EXPECT_EQ(failure->file(), target.string());
    }
    EXPECT_TRUE(dir.entries().empty());
}

TEST(AtomicOutputFile, APathWithoutAFileNameIsAnError) {
    ScratchDirectory dir;
    EXPECT_THROW(AtomicOutputFile(""), EngineError);
    EXPECT_THROW(AtomicOutputFile(dir.path().string() + "/"), EngineError);
    EXPECT_TRUE(dir.entries().empty());
}

TEST(AtomicOutputFile, RefusesWhatItMayNotReplaceAndLeavesIt) {
    ScratchDirectory dir;
    const struct {
        const char* name;
        void (*make)(const std::filesystem::path&);
        const char* reason;
    } cases[] = {
        {"folder.mp4", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, "names a folder"},
        {"pipe.mp4", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "special file"},
        {"locked.mp4", [](const std::filesystem::path& p) { write_all(p, "earlier"); chmod(p.c_str(), 0444); },
         "read-only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto target = dir / c.name;
        c.make(target);
        const auto failure = engine_failure([&] { AtomicOutputFile output(target); });
        ASSERT_TRUE(failure) << "took " << target;
        EXPECT_TRUE(std::string(failure->what()).starts_with(target.string() + ": ")) << failure->what();
        EXPECT_NE(std::string(failure->what()).find(c.reason), std::string::npos) << failure->what();
        EXPECT_EQ(failure->kind(), ErrorKind::output_not_writable);
        EXPECT_EQ(failure->file(), target.string());
        EXPECT_TRUE(temporaries(dir.path()).empty());
    }
    EXPECT_EQ(read_all(dir / "locked.mp4"), "earlier");
    EXPECT_EQ(mode_of(dir / "locked.mp4"), 0444u);
}

TEST(AtomicOutputFile, CommitOntoAFolderMadeMeanwhileFailsAndLeavesNoTemporary) {
    ScratchDirectory dir;
    {
        AtomicOutputFile output(dir / "taken");
        std::filesystem::create_directory(dir / "taken");
        std::filesystem::create_directory(dir / "taken" / "inside");
        EXPECT_THROW(output.commit(), EngineError);
    }
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"taken"});
}

// An earlier file's permission bits stay; a new file gets those of any new
// file, 0666 less the creation mask.
TEST(AtomicOutputFile, KeepsThePermissionBitsOfTheFileItReplaces) {
    ScratchDirectory dir;
    const mode_t previous_mask = umask(022);
    const struct {
        const char* label;
        std::optional<mode_t> earlier;
        mode_t expected;
    } cases[] = {
        {"no earlier file", std::nullopt, 0644},
        {"group may read", 0640, 0640},
        {"owner only", 0600, 0600},
        {"everyone may write", 0666, 0666},
        {"owner may not read", 0200, 0200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto target = dir / "video.mp4";
        std::filesystem::remove(target);
        if (c.earlier) {
            write_all(target, "earlier");
            ASSERT_EQ(chmod(target.c_str(), *c.earlier), 0);
        }
        AtomicOutputFile output(target);
        write_all(output.temporary(), "new");
        output.commit();
        EXPECT_EQ(mode_of(target), c.expected);
    }
    umask(previous_mask);
}

// A symbolic link at the target stays a link; the file it leads to, through
// any number of links, is the one replaced, with its temporary beside it.
TEST(AtomicOutputFile, ReplacesTheFileALinkLeadsToAndKeepsTheLink) {
    const struct {
        const char* label;
        std::vector<std::pair<std::string, std::string>> links;  // name, what it holds
        std::string file;  // where the content lands
        bool earlier;
    } cases[] = {
        {"link beside its file", {{"video.mp4", "real.mp4"}}, "real.mp4", true},
        {"link into another folder", {{"video.mp4", "other/real.mp4"}}, "other/real.mp4", true},
        {"link to a link", {{"video.mp4", "middle.mp4"}, {"middle.mp4", "other/real.mp4"}}, "other/real.mp4", true},
        {"link to no file yet", {{"video.mp4", "other/new.mp4"}}, "other/new.mp4", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDirectory dir;
        std::filesystem::create_directory(dir / "other");
        if (c.earlier) {
            write_all(dir / c.file, "earlier");
            ASSERT_EQ(chmod((dir / c.file).c_str(), 0640), 0);
        }
        for (const auto& [name, held] : c.links) std::filesystem::create_symlink(held, dir / name);
        {
            AtomicOutputFile output(dir / "video.mp4");
            EXPECT_EQ(output.temporary().parent_path(), (dir / c.file).parent_path());
            write_all(output.temporary(), "new");
            output.commit();
        }
        for (const auto& [name, held] : c.links) {
            ASSERT_TRUE(std::filesystem::is_symlink(dir / name)) << name;
            EXPECT_EQ(std::filesystem::read_symlink(dir / name).string(), held);
        }
        EXPECT_EQ(read_all(dir / c.file), "new");
        if (c.earlier) {
            EXPECT_EQ(mode_of(dir / c.file), 0640u);
        }
        EXPECT_TRUE(temporaries(dir.path()).empty());
        EXPECT_TRUE(temporaries(dir / "other").empty());
    }
}

// Any name a file may have (up to 255 bytes) can be written: the temporary
// name keeps only the start of it, cut between characters.
TEST(AtomicOutputFile, EveryValidNameLeavesRoomForTheTemporaryName) {
    std::string japanese;
    for (int i = 0; i < 80; ++i) japanese += "動";
    const std::string names[] = {japanese + ".mp4", std::string(251, 'v') + ".mp4", "é" + japanese + ".mp4"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        ScratchDirectory dir;
        AtomicOutputFile output(dir / name);
        const std::string temporary = output.temporary().filename().string();
        ASSERT_TRUE(temporary.starts_with(".") && temporary.ends_with(".part")) << temporary;
        // ".<start of the name>.XXXXXX.part"
        const std::string kept = temporary.substr(1, temporary.size() - 13);
        ASSERT_TRUE(name.starts_with(kept)) << temporary;
        EXPECT_LT(kept.size(), name.size());
        EXPECT_NE(static_cast<unsigned char>(name[kept.size()]) & 0xC0, 0x80) << "a character was cut in two";
        write_all(output.temporary(), "new");
        output.commit();
        EXPECT_EQ(read_all(dir / name), "new");
    }
}

}  // namespace
}  // namespace vistaloom
