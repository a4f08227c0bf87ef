// SPDX-License-Identifier: GPL-2.0-or-later
// render --destination: the names it takes, what it cannot go with, a
// video too long for its place refused before any work with the output
// left as it was, and the standard file the same as without the option.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <fstream>
#include <iterator>

#include "support/cli_run.h"
#include "support/scratch_directory.h"

namespace vistaloom::cli {
namespace {

using test_support::run_cli;
using test_support::ScratchDirectory;

std::string write_image(const ScratchDirectory& dir, const std::string& name) {
    QImage image(60, 40, QImage::Format_RGB888);
    image.fill(QColor(30, 120, 200));
    const std::string path = (dir / name).string();
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    return path;
}

std::string read_all(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RenderDestination, RefusesUnknownNamesAndFrames) {
    ScratchDirectory dir;
    const std::string image = write_image(dir, "a.png");
    const std::vector<std::vector<std::string>> cases = {
        {"render", "-o", (dir / "o.mp4").string(), "--destination", "myspace", image},
        {"render", "-o", (dir / "o.mp4").string(), "--destination", "X", image},
        {"render", "-o", (dir / "o.mp4").string(), "--destination", "", image},
        {"render", "--frames", (dir / "f").string(), "--destination", "small", image},
    };
    for (const auto& args : cases) {
        const auto outcome = run_cli(args);
        EXPECT_EQ(outcome.code, 2) << outcome.err;
        EXPECT_NE(outcome.err.find("--destination"), std::string::npos) << outcome.err;
    }
    const auto unknown = run_cli(cases[0]);
    EXPECT_NE(unknown.err.find("standard, instagram, tiktok, youtube-shorts, x, line, small"),
              std::string::npos)
        << unknown.err;
}

TEST(RenderDestination, ATooLongVideoIsRefusedBeforeAnyWorkAndTheOutputKept) {
    ScratchDirectory dir;
    // Ten photos of 15 s: 150 s, over X's 140 s and within Instagram's 180 s.
    std::vector<std::string> args = {"render", "--seconds", "15", "--destination", "x", "-o",
                                     (dir / "out.mp4").string()};
    for (int i = 0; i < 10; ++i) {
        // Built by appending: g++ 12 misreads a literal + string as an overlapping copy.
        std::string name = std::to_string(i);
        name.append(".png");
        args.push_back(write_image(dir, name));
    }
    {
        std::ofstream earlier(dir / "out.mp4", std::ios::binary);
        earlier << "an earlier video";
    }
    const auto outcome = run_cli(args);
    EXPECT_EQ(outcome.code, 2);
    EXPECT_NE(outcome.err.find("at most 140 s"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("150 s"), std::string::npos) << outcome.err;
    // Refused before loading a single picture: no progress at all.
    EXPECT_EQ(outcome.err.find("loading"), std::string::npos) << outcome.err;
    EXPECT_EQ(read_all(dir / "out.mp4"), "an earlier video");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 11u) << "nothing made beside it";

    // The same video fits where the limit is longer.
    args[4] = "instagram";
    args.insert(args.begin() + 1, "--quiet");
    EXPECT_EQ(run_cli(args).code, 0);
    EXPECT_NE(read_all(dir / "out.mp4"), "an earlier video");
}

TEST(RenderDestination, StandardIsTheFileWithoutTheOption) {
    ScratchDirectory dir;
    const std::string a = write_image(dir, "a.png");
    const std::string b = write_image(dir, "b.png");
    const auto plain = (dir / "plain.mp4").string();
    const auto standard = (dir / "standard.mp4").string();
    ASSERT_EQ(run_cli({"render", "--quiet", "--seed", "3", "--seconds", "1", "-o", plain, a, b}).code, 0);
    ASSERT_EQ(run_cli({"render", "--quiet", "--seed", "3", "--seconds", "1", "--destination",
                       "standard", "-o", standard, a, b})
                  .code,
              0);
    EXPECT_EQ(read_all(plain), read_all(standard));
}

}  // namespace
}  // namespace vistaloom::cli
