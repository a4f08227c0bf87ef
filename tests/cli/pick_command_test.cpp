// SPDX-License-Identifier: GPL-2.0-or-later
// vistaloom-cli pick: a roll in, a story file out that render --story
// reads back; bad command lines refused before any work, and the story
// written whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../engine/roll/roll_fixtures.h"
#include "story_file.h"
#include "support/clip_files.h"
#include "support/cli_run.h"
#include "support/scratch_directory.h"

namespace vistaloom {
namespace {

using namespace test_support;
namespace fs = std::filesystem;

class PickCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // Four moments an hour apart, the second a burst of two.
        const char* times[] = {"2026:08:01 09:00:00", "2026:08:01 10:00:00", "2026:08:01 10:00:01",
                               "2026:08:01 11:00:00", "2026:08:01 12:00:00"};
        const unsigned scenes[] = {1, 2, 2, 3, 4};
        for (int i = 0; i < 5; ++i) {
            const QImage scene = i == 2 ? out_of_focus(roll_scene(scenes[i]), 3) : roll_scene(scenes[i]);
            photos_.push_back(write_file(roll_ / "DCIM" / ("shot" + std::to_string(i) + ".jpg"),
                                         camera_jpeg(scene, times[i])));
        }
    }

    ScratchDirectory roll_;
    std::vector<std::string> photos_;
};

TEST_F(PickCommand, WritesTheChosenShotsAsAStory) {
    const fs::path story = roll_ / "story.tsv";
    const CliOutcome outcome = run_cli({"pick", "--quiet", "--count", "3", "-o", story.string(), (roll_ / "DCIM").string()});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    const std::vector<Slide> slides = cli::read_story_file(story.string());
    ASSERT_EQ(slides.size(), 3u);
    // Spread over the day: the first and the last moment, and one between.
    EXPECT_EQ(slides.front().path, photos_[0]);
    EXPECT_EQ(slides.back().path, photos_[4]);
    EXPECT_NE(slides[1].path, photos_[2]);
    for (const Slide& slide : slides) EXPECT_FALSE(slide.seconds);

    // By length: 12 s of 4 s slides hold three, and each carries its seconds.
    ASSERT_EQ(run_cli({"pick", "--quiet", "--length", "12", "--seconds", "4", "-o", story.string(), (roll_ / "DCIM").string()}).code, 0);
    const std::vector<Slide> timed = cli::read_story_file(story.string());
    ASSERT_EQ(timed.size(), 3u);
    EXPECT_EQ(timed[0].seconds, 4.0);

    // Without a count: every moment's best shot, the burst's sharp one.
    ASSERT_EQ(run_cli({"pick", "--quiet", "-o", story.string(), (roll_ / "DCIM").string()}).code, 0);
    const std::vector<Slide> all = cli::read_story_file(story.string());
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[1].path, photos_[1]);
}

// A line a shot in shooting order: the time as the camera's clock showed
// it, "選択" or why it was left out, the file; then the summary.
TEST_F(PickCommand, TellsWhatItChoseShotByShot) {
    const fs::path story = roll_ / "story.tsv";
    // Two days later, taken in Tokyo at 20:00 (11:00 UTC) and in New York at
    // 07:30 (11:30 UTC): ordered by the moment, each shown at its own
    // clock's time.
    const std::string tokyo = write_file(roll_ / "DCIM" / "tokyo.jpg",
                                         camera_jpeg(roll_scene(5), "2026:08:03 20:00:00", "+09:00"));
    const std::string new_york = write_file(roll_ / "DCIM" / "new_york.jpg",
                                            camera_jpeg(roll_scene(6), "2026:08:03 07:30:00", "-04:00"));
    // No EXIF: its name's time, as it stands.
    const std::string named = write_file(roll_ / "DCIM" / "IMG_20260801_123000.jpg", encoded(roll_scene(7), "jpeg"));
    const CliOutcome outcome = run_cli({"pick", "--count", "2", "-o", story.string(), (roll_ / "DCIM").string()});
    ASSERT_EQ(outcome.code, 0) << outcome.err;

    struct Line {
        std::string clock, choice, path;
    };
    std::vector<Line> lines;
    std::istringstream out(outcome.out);
    for (std::string text; std::getline(out, text);) {
        const std::size_t choice = text.find("  "), path = text.find("  ", choice + 2);
        if (choice == std::string::npos || path == std::string::npos) {
            EXPECT_EQ(text, story.string() + ": 2 slides chosen from 8 shots") << "the summary, last";
            EXPECT_TRUE(out.peek() == EOF) << outcome.out;
            continue;
        }
        lines.push_back({text.substr(0, choice), text.substr(choice + 2, path - choice - 2), text.substr(path + 2)});
    }
    const Line expected[] = {
        {"2026-08-01 09:00:00", "", photos_[0]},   {"2026-08-01 10:00:00", "", photos_[1]},
        {"2026-08-01 10:00:01", "似た写真", photos_[2]}, {"2026-08-01 11:00:00", "", photos_[3]},
        {"2026-08-01 12:00:00", "", photos_[4]},   {"2026-08-01 12:30:00", "", named},
        {"2026-08-03 20:00:00", "", tokyo},        {"2026-08-03 07:30:00", "", new_york},
    };
    ASSERT_EQ(lines.size(), std::size(expected)) << outcome.out;
    int chosen = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].clock, expected[i].clock) << i;
        EXPECT_EQ(lines[i].path, expected[i].path) << i;
        if (!expected[i].choice.empty()) EXPECT_EQ(lines[i].choice, expected[i].choice) << i;
        else EXPECT_TRUE(lines[i].choice == "選択" || lines[i].choice == "未選択") << lines[i].choice;
        chosen += lines[i].choice == "選択";
    }
    EXPECT_EQ(chosen, 2);

    // --quiet: the summary alone.
    const CliOutcome quiet = run_cli({"pick", "--quiet", "--count", "2", "-o", story.string(), (roll_ / "DCIM").string()});
    EXPECT_EQ(quiet.out, story.string() + ": 2 slides chosen from 8 shots\n");
}

TEST_F(PickCommand, AClipIsAMomentOfItsOwnAndPlaysItsOwnLength) {
    // Flat colour, no camera data: as a photo it would be a screenshot.
    const std::string clip = (roll_ / "DCIM" / "VID_20260801_100000.mp4").string();
    make_clip(clip, "color=c=white:s=64x48:d=0.5:r=10");
    const fs::path story = roll_ / "story.tsv";
    ASSERT_EQ(run_cli({"pick", "--quiet", "--seconds", "4", "-o", story.string(), (roll_ / "DCIM").string()}).code, 0);
    const std::vector<Slide> slides = cli::read_story_file(story.string());
    ASSERT_EQ(slides.size(), 5u);
    EXPECT_EQ(slides[1].path, clip);  // between 09:00 and the 10:00:00 burst, by its name
    EXPECT_FALSE(slides[1].seconds);
    EXPECT_EQ(slides[2].seconds, 4.0);
}

TEST_F(PickCommand, BadCommandLinesAreRefusedBeforeAnyWork) {
    const fs::path story = roll_ / "story.tsv";
    const std::string folder = (roll_ / "DCIM").string();
    const ScratchDirectory empty;
    struct Case {
        std::vector<std::string> args;
        const char* problem;
    };
    const Case cases[] = {
        {{"--count", "0", folder}, "--count must be a whole number from 1 to 50"},
        {{"--count", "51", folder}, "--count must be a whole number from 1 to 50"},
        {{"--count", "3x", folder}, "--count must be a whole number from 1 to 50"},
        {{"--count", "3", "--length", "30", folder}, "--count and --length cannot both be given"},
        {{"--length", "2", folder}, "--length must be a number of seconds that holds at least one slide of 3"},
        {{"--seconds", "20", folder}, "--seconds must be a number from 1 to 15"},
        {{}, "no folder or photo given"},
        {{empty.path().string()}, "no photo or clip found"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"pick", "-o", story.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliOutcome outcome = run_cli(args);
        EXPECT_EQ(outcome.code, 2) << c.problem;
        EXPECT_NE(outcome.err.find(c.problem), std::string::npos) << outcome.err;
        EXPECT_FALSE(fs::exists(story)) << c.problem;
    }
}

TEST_F(PickCommand, UnreadableFilesAreListedAndAFailureLeavesTheStoryAsItWas) {
    const fs::path story = roll_ / "story.tsv";
    const std::string broken = write_file(roll_ / "DCIM" / "broken.jpg", QByteArray("not a photo"));
    const CliOutcome outcome = run_cli({"pick", "--quiet", "-o", story.string(), (roll_ / "DCIM").string()});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_NE(outcome.err.find("skipped: " + broken + ": "), std::string::npos) << outcome.err;
    EXPECT_EQ(cli::read_story_file(story.string()).size(), 4u);

    // Nothing readable: a failure, and the earlier story stays.
    const std::string before = vistaloom::test_support::read_text(story);
    const CliOutcome failed = run_cli({"pick", "--quiet", "-o", story.string(), broken});
    EXPECT_EQ(failed.code, 1);
    EXPECT_NE(failed.err.find("error: none of the 1 files could be read"), std::string::npos) << failed.err;
    EXPECT_EQ(vistaloom::test_support::read_text(story), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(roll_.path()), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace vistaloom
