// SPDX-License-Identifier: GPL-2.0-or-later
// render --story: the slides of a story file make the same slideshow as the
// same photos given as arguments, with each slide's own seconds and caption;
// a story the command cannot use is refused before any work.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands.h"
#include "plan_json.h"
#include "support/cli_run.h"
#include "support/exif_files.h"
#include "support/scratch_directory.h"
#include "support/test_images.h"
#include "support/video_probe.h"
#include <vistaloom/project_file.h>
#include <vistaloom/slideshow_plan.h>

namespace vistaloom::cli {
namespace {

using test_support::run_cli;
using test_support::ScratchDirectory;
using Outcome = test_support::CliOutcome;

void write_image(const std::filesystem::path& path, QColor colour) {
    QImage image(60, 40, QImage::Format_RGB888);
    image.fill(colour);
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
}

void write_text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

using test_support::read_text;

std::vector<std::string> sorted_entries(const ScratchDirectory& dir) {
    std::vector<std::string> entries = dir.entries();
    std::ranges::sort(entries);
    return entries;
}

// Relative paths in the story are taken from its folder, not from the
// working folder; given the same way as arguments they name the same files,
// so the plans are the same to the byte.
TEST(RenderStory, MakesTheSameChoicesAsTheSamePhotosAsArguments) {
    ScratchDirectory dir;
    const test_support::ScopedWorkingDirectory inside(dir.path());
    std::filesystem::create_directory("album");
    write_image("album/a.png", Qt::red);
    write_image("album/b.png", Qt::green);
    write_image("album/c.png", Qt::blue);
    // CRLF endings, a comment, a blank line, an empty SECONDS.
    write_text("album/story.tsv", "# our trip\r\na.png\r\n\r\nb.png\t\t\r\nc.png\r\n");

    const std::vector<std::string> options = {"render", "--quiet", "--seconds", "1", "--seed", "7",
                                              "--cover", "2", "--transitions", "all"};
    std::vector<std::string> as_story = options;
    as_story.insert(as_story.end(), {"--plan", "story.json", "-o", "story.mp4", "--story", "album/story.tsv"});
    std::vector<std::string> as_arguments = options;
    as_arguments.insert(as_arguments.end(), {"--plan", "arguments.json", "-o", "arguments.mp4", "album/a.png",
                                             "album/b.png", "album/c.png"});
    const Outcome story = run_cli(as_story);
    ASSERT_EQ(story.code, 0) << story.err;
    const Outcome arguments = run_cli(as_arguments);
    ASSERT_EQ(arguments.code, 0) << arguments.err;

    const std::string plan = read_text("story.json");
    EXPECT_EQ(plan, read_text("arguments.json"));
    const QJsonArray images = QJsonDocument::fromJson(QByteArray::fromStdString(plan)).object()["images"].toArray();
    ASSERT_EQ(images.size(), 3) << plan;
    EXPECT_EQ(images[0].toObject()["path"].toString(), "album/b.png");
    EXPECT_EQ(images[1].toObject()["path"].toString(), "album/a.png");
    EXPECT_EQ(test_support::probe_video("story.mp4").video_frames, 72);
}

// A slide's own seconds and caption reach the plan; the others keep the
// video's seconds, decimals allowed, on a square canvas.
TEST(RenderStory, EachSlideKeepsItsOwnSecondsAndCaption) {
    ScratchDirectory dir;
    write_image(dir / "a.png", Qt::red);
    write_image(dir / "b.png", Qt::blue);
    write_text(dir / "story.tsv", "a.png\t2.5\tFirst\\nline\n" + (dir / "b.png").string() + "\n");
    const auto plan_file = dir / "plan.json";
    const auto video = dir / "out.mp4";
    const Outcome outcome =
        run_cli({"render", "--quiet", "--aspect", "1:1", "--seconds", "1.5", "--transitions", "none", "--plan",
                 plan_file.string(), "-o", video.string(), "--story", (dir / "story.tsv").string()});
    ASSERT_EQ(outcome.code, 0) << outcome.err;

    const std::string json = read_text(plan_file);
    EXPECT_TRUE(json.starts_with(R"({"fps":24,"canvas":"1:1","width":1080,"height":1080,"seconds_per_image":1.5,)"))
        << json;
    const QJsonObject plan = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    const QJsonArray images = plan["images"].toArray();
    ASSERT_EQ(images.size(), 2) << json;
    EXPECT_EQ(images[0].toObject()["seconds"].toDouble(), 2.5);
    EXPECT_EQ(images[0].toObject()["caption"].toString(), "First\nline");
    EXPECT_FALSE(images[1].toObject().contains("seconds")) << json;
    EXPECT_FALSE(images[1].toObject().contains("caption")) << json;
    // 2.5 s and 1.5 s at 24 frames a second.
    EXPECT_EQ(plan["total_frames"].toInt(), 60 + 36);

    const test_support::VideoProbe probe = test_support::probe_video(video);
    EXPECT_EQ(probe.width, 1080);
    EXPECT_EQ(probe.height, 1080);
    EXPECT_EQ(probe.video_frames, 96);
}

// --date-stamp and the story's captions: the dated, captioned slide shows
// its words on every frame and names them in the plan; the photo without a
// date or a caption keeps every frame as it was without them.
TEST(RenderStory, DrawsTheCaptionsAndTheDatesOfTheirOwnSlides) {
    ScratchDirectory dir;
    const test_support::ImageFiles files;
    const std::string plain = files.save(test_support::photo_like_qimage(90, 60), "plain.jpg", "jpeg", 90);
    const QByteArray block = test_support::exif_date_block("2023:04:01 10:20:30");
    const QByteArray dated = test_support::jpeg_with_exif(test_support::file_bytes(plain), block);
    write_text(dir / "dated.jpg", dated.toStdString());
    write_image(dir / "undated.png", Qt::darkCyan);
    write_text(dir / "captions.tsv", "dated.jpg\t\t京都にて\\n2023春 🌸\nundated.png\n");
    write_text(dir / "none.tsv", "dated.jpg\nundated.png\n");

    const auto render_frames = [&](const std::string& name, const std::string& story, bool date_stamp) {
        std::vector<std::string> args = {"render", "--quiet", "--aspect", "1:1", "--seconds", "1",
                                         "--transitions", "none", "--plan", (dir / (name + ".json")).string(),
                                         "--frames", (dir / name).string(), "--story", (dir / story).string()};
        if (date_stamp) args.push_back("--date-stamp");
        std::filesystem::create_directory(dir / name);
        const Outcome outcome = run_cli(args);
        EXPECT_EQ(outcome.code, 0) << outcome.err;
    };
    render_frames("words", "captions.tsv", true);
    render_frames("plain", "none.tsv", false);

    const QByteArray json = QByteArray::fromStdString(read_text(dir / "words.json"));
    const QJsonObject plan = QJsonDocument::fromJson(json).object();
    const QJsonArray images = plan["images"].toArray();
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(images[0].toObject()["caption"].toString(), QStringLiteral("京都にて\n2023春 🌸"));
    EXPECT_EQ(images[0].toObject()["date_stamp"].toString(), QStringLiteral("2023年4月1日"));
    EXPECT_FALSE(images[1].toObject().contains("date_stamp"));

    for (int frame = 0; frame < 48; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", frame);
        const bool same = read_text(dir / "words" / name) == read_text(dir / "plain" / name);
        // The first second is the dated photo's, the next the undated one's.
        EXPECT_EQ(same, frame >= 24) << name;
    }
}

// Refused as a bad command line, naming the story and the line, before any
// work: an earlier video at the output stays as it was, nothing is added.
TEST(RenderStory, AStoryTheCommandCannotUseIsAUsageErrorBeforeAnyWork) {
    ScratchDirectory dir;
    write_image(dir / "a.png", Qt::red);
    const std::string story = (dir / "story.tsv").string();
    const auto output = dir / "out.mp4";
    write_text(output, "an earlier video");
    std::string fifty_one;
    for (int i = 0; i < 51; ++i) fifty_one += "a.png\n";

    struct Case {
        std::string text;
        std::vector<std::string> extra;  // after the story
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"a.png\n# next\na.png\tabc\n", {}, story + ":3: seconds must be a number from 1 to 15, not \"abc\""},
        {"a.png\t\t" + std::string(201, 'x') + "\r\n", {}, story + ":1: the caption has 201 characters, more than 200"},
        {"a.png\xFF\n", {}, story + ":1: not UTF-8 text"},
        {"a.png\na.png\t\t\tfrom=0.5,0.5,9\n", {},
         story + ":2: the slide's setting \"from\" does not take \"0.5,0.5,9\""},
        {"a.png\t\t\tto=0.5,0.5,2\n", {}, story + ":1: the slide's setting \"to\" needs \"from\" on its line"},
        {fifty_one, {}, story + ":51: more than 50 slides"},
        {"# nothing\n", {}, story + ": no slides"},
        {"a.png\n", {(dir / "a.png").string()}, "--story cannot be used with image arguments"},
        {"a.png\na.png\n", {"--cover", "3"}, "--cover must be from 1 to the number of images"},
        {"a.png\t\tHi\tcaption-look=glow\n", {}, story + ":1: the slide's setting \"caption-look\" does not take \"glow\""},
        {"#@ card-seconds 20\na.png\n", {}, story + ":1: the setting \"card-seconds\" does not take \"20\""},
        {"#@ ending " + std::string(101, 'x') + "\na.png\n", {},
         story + ":1: the setting \"ending\" does not take \"" + std::string(101, 'x') + "\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        write_text(story, c.text);
        const auto before = sorted_entries(dir);
        std::vector<std::string> args = {"render", "--seconds", "1", "-o", output.string(), "--story", story};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Outcome outcome = run_cli(args);
        EXPECT_EQ(outcome.code, 2);
        EXPECT_EQ(outcome.err, "vistaloom-cli render: " + c.problem + "\nusage: " + kRenderCommand.usage + "\n");
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(sorted_entries(dir), before);
        EXPECT_EQ(read_text(output), "an earlier video");
    }
}

// Each slide's fields after its caption reach the plan: its zoom as made,
// its view as made (held within the photo, and slowed when it pans too
// fast), each transition's frames once a slide chose one; a field this
// program does not know is told, not refused.
TEST(RenderStory, EachSlidesMotionAndJoinReachThePlan) {
    ScratchDirectory dir;
    write_image(dir / "a.png", Qt::red);
    write_image(dir / "b.png", Qt::green);
    write_image(dir / "c.png", Qt::blue);
    write_text(dir / "story.tsv",
               "a.png\t\t\tzoom=out\ttransition=curtain\ttransition-seconds=0.5\n"
               "b.png\t\t\tto=1,0.5,2\tfrom=0,0.5,1\n"
               "c.png\t\tThe end\tsparkle=yes\n");
    const auto plan_file = dir / "plan.json";
    const Outcome outcome = run_cli({"render", "--quiet", "--seconds", "2", "--seed", "4", "--plan",
                                     plan_file.string(), "-o", (dir / "out.mp4").string(), "--story",
                                     (dir / "story.tsv").string()});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(outcome.err, (dir / "story.tsv").string() +
                               ":3: note: the setting \"sparkle\" is not known here and is skipped\n");
    const std::string json = read_text(plan_file);
    const QJsonObject plan = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    EXPECT_EQ(plan["total_frames"].toInt(), 3 * 48) << json;
    const QJsonArray images = plan["images"].toArray();
    ASSERT_EQ(images.size(), 3) << json;
    EXPECT_EQ(images[0].toObject()["zoom"].toString(), "out");
    EXPECT_FALSE(images[0].toObject().contains("view"));
    // 60 × 40: the fill crop is 22.5 pixels wide, so the start is held at
    // 11.25 / 60; the end, 2× at the right edge, is too far for 2 s.
    const QJsonObject moving = images[1].toObject();
    EXPECT_EQ(moving["zoom"].toString(), "none");
    const QJsonObject view = moving["view"].toObject();
    EXPECT_EQ(view["from"].toArray(), (QJsonArray{0.1875, 0.5, 1})) << json;
    const QJsonArray to = view["to"].toArray();
    ASSERT_EQ(to.size(), 3) << json;
    EXPECT_GT(to[0].toDouble(), 0.1875);
    EXPECT_LT(to[0].toDouble(), 54.375 / 60);
    EXPECT_EQ(to[1].toDouble(), 0.5);
    EXPECT_EQ(to[2].toDouble(), 2);
    EXPECT_TRUE(moving["view_capped"].toBool()) << json;
    const QJsonArray transitions = plan["transitions"].toArray();
    ASSERT_EQ(transitions.size(), 2) << json;
    EXPECT_EQ(transitions[0].toObject(), (QJsonObject{{"boundary", 1}, {"kind", "curtain"}, {"frames", 12}}));
    EXPECT_EQ(transitions[1].toObject()["frames"].toInt(), 24);
}

// A photo the story names that is not there fails as a missing image
// argument does; so does a story that is not there.
TEST(RenderStory, AMissingPhotoOrStoryIsAFailure) {
    ScratchDirectory dir;
    write_image(dir / "a.png", Qt::red);
    write_text(dir / "story.tsv", "a.png\nmissing.png\t2\n");
    const auto output = dir / "out.mp4";
    struct Case {
        std::string story;
        std::string error;
    };
    const std::vector<Case> cases = {
        {(dir / "story.tsv").string(), "error: " + (dir / "missing.png").string() + ": the file does not exist\n"},
        {(dir / "gone.tsv").string(), "error: " + (dir / "gone.tsv").string() + ": the file does not exist\n"},
        {dir.path().string(), "error: " + dir.path().string() + ": is a folder, not a story\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        const Outcome outcome = run_cli({"render", "--quiet", "-o", output.string(), "--story", c.story});
        EXPECT_EQ(outcome.code, 1);
        EXPECT_EQ(outcome.err, c.error);
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

// A project: the settings it keeps make the plan of the slideshow it was
// saved from; the command line's own options come first, and a setting this
// program does not know is told, not refused.
TEST(RenderProject, MakesThePlanOfTheSlideshowItWasSavedFrom) {
    ScratchDirectory dir;
    write_image(dir / "a.png", Qt::red);
    write_image(dir / "b.png", Qt::blue);
    Slideshow slideshow;
    slideshow.slides = {{(dir / "a.png").string(), 1.5, "Hello"}, {(dir / "b.png").string(), std::nullopt, ""}};
    slideshow.canvas = CanvasShape::square_1_1;
    slideshow.seconds_per_slide = 1;
    slideshow.transition_interval = NO_TRANSITIONS;
    slideshow.resize = ResizeMode::fill;
    slideshow.cover = 1;
    slideshow.seed = 1234;
    slideshow.date_stamp = true;
    write_text(dir / "trip.vistaloom", project_text(slideshow, dir.path()));

    const auto plan_file = dir / "plan.json";
    const Outcome outcome = run_cli({"render", "--quiet", "--plan", plan_file.string(), "-o",
                                                      (dir / "out.mp4").string(), "--story",
                                                      (dir / "trip.vistaloom").string()});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(read_text(plan_file), plan_json(plan(slideshow).choices()) + "\n");
}

TEST(RenderProject, TheCommandLineComesFirstAndUnknownSettingsAreTold) {
    ScratchDirectory dir;
    write_image(dir / "a.png", Qt::red);
    write_image(dir / "b.png", Qt::blue);
    write_text(dir / "p.vistaloom", "#@ seconds 2\n#@ aspect 1:1\n#@ glitter on\n#@ cover 2\na.png\nb.png\n");
    const auto plan_file = dir / "plan.json";
    const Outcome outcome =
        run_cli({"render", "--quiet", "--seconds", "1", "--transitions", "none", "--plan", plan_file.string(),
                 "-o", (dir / "out.mp4").string(), "--story", (dir / "p.vistaloom").string()});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(outcome.err, (dir / "p.vistaloom").string() +
                               ":3: note: the setting \"glitter\" is not known here and is skipped\n");
    const std::string json = read_text(plan_file);
    EXPECT_TRUE(json.starts_with(R"({"fps":24,"canvas":"1:1","width":1080,"height":1080,"seconds_per_image":1,)"))
        << json;
    // The cover from the project: b first.
    EXPECT_LT(json.find("b.png"), json.find("a.png")) << json;

    // A setting the project gives with a value it does not take is refused
    // as a bad slide line is, with its line.
    write_text(dir / "bad.vistaloom", "a.png\n#@ fade loud\n");
    const Outcome bad =
        run_cli({"render", "--quiet", "-o", (dir / "bad.mp4").string(), "--story", (dir / "bad.vistaloom").string()});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find((dir / "bad.vistaloom").string() + ":2: the setting \"fade\" does not take \"loud\""),
              std::string::npos)
        << bad.err;
}

}  // namespace
}  // namespace vistaloom::cli
