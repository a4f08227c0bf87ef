// SPDX-License-Identifier: GPL-2.0-or-later
// render --story with trimmed clips: a trim the command cannot play is
// refused before any work, naming its line; an out point past the clip's
// end plays to the end with a note; the plan gives each trim.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands.h"
#include "support/cli_run.h"
#include "support/clip_files.h"
#include "support/scratch_directory.h"

namespace vistaloom::cli {
namespace {

using test_support::run_cli;
using test_support::ScratchDirectory;
using Outcome = test_support::CliOutcome;

// The folder both trim tests work in, with a photo, a clip and the paths of the story and the
// video. Members are initialised in the order they are declared, so dir must stay above story and
// output, which are built from it.
struct Fixture {
    ScratchDirectory dir;
    std::string story = (dir / "story.tsv").string();
    std::filesystem::path output = dir / "out.mp4";
    Fixture() {
        QImage image(60, 40, QImage::Format_RGB888);
        image.fill(Qt::red);
        image.save(QString::fromStdString((dir / "a.png").string()), "PNG");
        // The tests count on a clip of 10 seconds: in=12 falls after its end, and out=30 is cut
        // back to 10.
        test_support::make_telling_clip((dir / "clip.mp4").string(), {10});
    }
    // The stream is a temporary, closed at the end of the statement, so the whole story is on disk
    // before the command reads it. Each call replaces the story before it.
    void write_story(const std::string& text) const { std::ofstream(story, std::ios::binary) << text; }
};

using test_support::read_text;

TEST(RenderTrim, ATrimTheCommandCannotPlayIsRefusedWithItsLineBeforeAnyWork) {
    const Fixture f;
    std::ofstream(f.output, std::ios::binary) << "an earlier video";
    const std::string line = f.story + ":";
    struct Case {
        std::string text;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"a.png\nclip.mp4\t\t\tin=-2\n", line + "2: the slide's setting \"in\" does not take \"-2\""},
        {"clip.mp4\t\tHi\tin=5\tout=5\n", line + "1: the clip's out point must come after its in point (in=5 out=5)"},
        {"clip.mp4\t\t\tout=0\n", line + "1: the clip's out point must come after its in point (out=0)"},
        {"clip.mp4\t\t\tin=1\tout=61.5\n",
         line + "1: the part of the clip from its in point to its out point is longer than 60 seconds (in=1 out=61.5)"},
        {"# a comment\nclip.mp4\t\t\tin=12\n", line + "2: the in point 12 is not before the end of the video (10 s)"},
        {"clip.mp4\na.png\t2\t\tout=1\n",
         line + "2: in= and out= trim a clip or a moving photo's video, and " + (f.dir / "a.png").string() +
             " has none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        f.write_story(c.text);
        // Listed after the story is written, so that the story is in both lists and only what the
        // command adds or removes can differ.
        std::vector<std::string> before = f.dir.entries();
        const Outcome outcome = run_cli({"render", "-o", f.output.string(), "--story", f.story});
        EXPECT_EQ(outcome.code, 2);
        EXPECT_EQ(outcome.err, "vistaloom-cli render: " + c.problem + "\nusage: " + kRenderCommand.usage + "\n");
        std::vector<std::string> after = f.dir.entries();
        std::ranges::sort(before);
        std::ranges::sort(after);
        EXPECT_EQ(after, before);
        // Compared inside EXPECT_TRUE so that a failure does not print the file, which could then
        // be a whole video.
        EXPECT_TRUE(read_text(f.output) == "an earlier video");
    }
}

// The note names the line; the plan gives the trimmed clip's in and out
// points as played and how long it plays, and nothing of the kind for a
// clip played whole.
TEST(RenderTrim, AnOutPointPastTheEndPlaysToTheEndWithANote) {
    const Fixture f;
    // The first trim asks for 21.5 seconds, within the limit, but only 8.5 to 10 is there to play.
    // The second line has a length of 1 second and no trim.
    f.write_story("clip.mp4\t\t\tin=8.5\tout=30\tsound=off\nclip.mp4\t1\n");
    const std::string plan = (f.dir / "plan.json").string();
    const Outcome outcome =
        run_cli({"render", "--quiet", "-o", f.output.string(), "--plan", plan, "--story", f.story});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(outcome.err, f.story + ":1: note: the out point 30 is past the end of the video (10 s); it plays to its end\n");
    const QJsonArray images =
        QJsonDocument::fromJson(QByteArray::fromStdString(read_text(plan))).object()["images"].toArray();
    ASSERT_EQ(images.size(), 2);
    const QJsonObject trimmed = images[0].toObject();
    EXPECT_DOUBLE_EQ(trimmed["clip_in"].toDouble(), 8.5);
    EXPECT_DOUBLE_EQ(trimmed["clip_out"].toDouble(), 10);
    // 10 - 8.5: the length follows the out point as played, not the 30 asked for.
    EXPECT_DOUBLE_EQ(trimmed["clip_seconds"].toDouble(), 1.5);
    const QJsonObject whole = images[1].toObject();
    EXPECT_FALSE(whole.contains("clip_in"));
    EXPECT_FALSE(whole.contains("clip_out"));
    // The slide's own 1 second from the story, not the clip's 10.
    EXPECT_DOUBLE_EQ(whole["clip_seconds"].toDouble(), 1);
}

}  // namespace
}  // namespace vistaloom::cli
