#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "atomic_output_file.h"
#include "support/scratch_directory.h"
#include <vistaloom/engine_error.h>

namespace vistaloom {
namespace {

using test_support::ScratchDirectory;

std::string read_all(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_all(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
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
        try {
            AtomicOutputFile output(target);
            ADD_FAILURE() << "created a file for " << target;
        } catch (const EngineError& error) {
            EXPECT_NE(std::string(error.what()).find(target.string()), std::string::npos) << error.what();
        }
    }
    EXPECT_TRUE(dir.entries().empty());
}

TEST(AtomicOutputFile, APathWithoutAFileNameIsAnError) {
    ScratchDirectory dir;
    EXPECT_THROW(AtomicOutputFile(""), EngineError);
    EXPECT_THROW(AtomicOutputFile(dir.path().string() + "/"), EngineError);
    EXPECT_TRUE(dir.entries().empty());
}

TEST(AtomicOutputFile, CommitOntoADirectoryFailsAndLeavesNoTemporary) {
    ScratchDirectory dir;
    std::filesystem::create_directory(dir / "taken");
    std::filesystem::create_directory(dir / "taken" / "inside");
    {
        AtomicOutputFile output(dir / "taken");
        EXPECT_THROW(output.commit(), EngineError);
    }
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"taken"});
}

}  // namespace
}  // namespace vistaloom
