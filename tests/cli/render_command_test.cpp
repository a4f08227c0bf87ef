// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "cli.h"
#include "plan_json.h"
#include "support/cli_run.h"
#include "support/face_photos.h"
#include "support/moving_photo_files.h"
#include "support/scratch_directory.h"

namespace vistaloom::cli {
namespace {

using vistaloom::test_support::ScratchDirectory;

using Outcome = test_support::CliOutcome;
using test_support::run_cli;

// Saves a 60 × 40 picture of one flat colour and returns its path, so that a test can later tell
// from a frame's pixel which image is shown. The picture is wider than tall, which the window
// arithmetic of the faces test relies on.
std::string write_image(const ScratchDirectory& dir, const std::string& name, QColor colour) {
    QImage image(60, 40, QImage::Format_RGB888);
    image.fill(colour);
    const std::string path = (dir / name).string();
    // EXPECT and not ASSERT: ASSERT leaves with a bare return, which a function returning a string
    // cannot do. A failed save is therefore reported, and the path still goes back to the caller.
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    return path;
}

// Builds one planned image for the PlanJson tests without rendering anything. Fields not given
// here keep the defaults of RenderPlan::Image, and the tests set seconds and caption afterwards
// where they matter.
RenderPlan::Image plan_image(std::string path, ZoomType zoom, double start = 0) {
    RenderPlan::Image image;
    image.path = std::move(path);
    image.zoom = zoom;
    image.start = start;
    return image;
}

// Each line must end with code 2 and the usage text, while a well-formed command that fails at its
// work ends with 1. No test creates the named a.png and b.png, so the code also shows that the
// arguments are judged before an image is opened.
TEST(RenderCommand, BadArgumentsExitWithUsage) {
    // Values sit close to the edges where there are any: 0.99 and 15.5 lie just outside 1 to 15
    // seconds, and --cover counts from 1, so 0 and, with two images, 3 are both refused. Other
    // lines lack an output, an image or an option's value, and "2,5" has a decimal comma.
    const std::vector<std::vector<std::string>> cases = {
        {"render"},
        {"render", "-o", "out.mp4"},
        {"render", "a.png"},
        {"render", "-o", "out.mp4", "--seconds", "0", "a.png"},
        {"render", "-o", "out.mp4", "--seconds", "16", "a.png"},
        {"render", "-o", "out.mp4", "--seconds", "15.5", "a.png"},
        {"render", "-o", "out.mp4", "--seconds", "0.99", "a.png"},
        {"render", "-o", "out.mp4", "--seconds", "2,5", "a.png"},
        {"render", "-o", "out.mp4", "--seconds", "nan", "a.png"},
        {"render", "-o", "out.mp4", "--aspect", "4:3", "a.png"},
        {"render", "-o", "out.mp4", "--aspect", "", "a.png"},
        {"render", "-o", "out.mp4", "--transitions", "2", "a.png"},
        {"render", "-o", "out.mp4", "--transitions", "every", "a.png"},
        {"render", "-o", "out.mp4", "--resize", "crop", "a.png"},
        {"render", "-o", "out.mp4", "--framing", "people", "a.png"},
        {"render", "-o", "out.mp4", "--cover", "0", "a.png"},
        {"render", "-o", "out.mp4", "--cover", "3", "a.png", "b.png"},
        {"render", "-o", "out.mp4", "--seed", "-1", "a.png"},
        {"render", "-o", "out.mp4", "--fast", "a.png"},
        {"render", "a.png", "-o"},
        {"render", "-o", "out.mp4", "--story="},
        {"render", "-o", "out.mp4", "--story"},
        {"render", "-o", "out.mp4", "--title", std::string(101, 't'), "a.png"},
        {"render", "-o", "out.mp4", "--subtitle", std::string(101, 's'), "a.png"},
        {"render", "-o", "out.mp4", "--ending", std::string(101, 'e'), "a.png"},
        {"render", "-o", "out.mp4", "--card-seconds", "0.5", "a.png"},
        {"render", "-o", "out.mp4", "--card-seconds", "16", "a.png"},
        {"render", "-o", "out.mp4", "--card-seconds", "three", "a.png"},
        {"render", "-o", "out.mp4", "--caption-look", "glow", "a.png"},
        {"render", "-o", "out.mp4", "--caption-position", "left", "a.png"},
    };
    for (const auto& args : cases) {
        const Outcome outcome = run_cli(args);
        std::string line;
        for (const auto& word : args) line += word + " ";
        EXPECT_EQ(outcome.code, 2) << line;
        // Searched for and not compared whole, because the message naming the problem differs from
        // case to case.
        EXPECT_NE(outcome.err.find("usage: vistaloom-cli render"), std::string::npos) << line << outcome.err;
    }
}

// The command line here is valid and the work fails, hence code 1 and no usage text. --quiet keeps
// the progress line off stderr, where it would come before "error: " and break the check of the
// first characters.
TEST(RenderCommand, AFailureIsOneErrorLine) {
    ScratchDirectory dir;
    const Outcome outcome =
        run_cli({"render", "--quiet", "-o", (dir / "out.mp4").string(), (dir / "missing.png").string()});
    EXPECT_EQ(outcome.code, 1);
    EXPECT_TRUE(outcome.err.starts_with("error: ")) << outcome.err;
    EXPECT_NE(outcome.err.find("missing.png"), std::string::npos) << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1);
    // A failed run leaves neither the output nor a partial file beside it.
    EXPECT_TRUE(dir.entries().empty());
}

// As the window does, an output that cannot be replaced is refused before
// any work (no progress shows) and left exactly as it was.
TEST(RenderCommand, RefusesAnOutputItMayNotReplaceBeforeAnyWork) {
    ScratchDirectory dir;
    const auto image = write_image(dir, "image.png", Qt::green);
    // Each case makes its own obstacle at the output path. The lambdas capture nothing, so they
    // convert to the plain function pointer in make.
    const struct {
        const char* name;
        void (*make)(const std::filesystem::path&);
        const char* reason;
    } cases[] = {
        {"locked.mp4",
         [](const std::filesystem::path& p) {
             // The unnamed stream is destroyed at the end of this statement, so the text is
             // written and the file closed before the permissions are narrowed.
             std::ofstream(p) << "an earlier video";
             std::filesystem::permissions(p, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
         },
         "the file is read-only"},
        {"folder.mp4", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
         "the output path names a folder"},
        {"pipe.mp4", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         "the output path names a device or other special file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto output = dir / c.name;
        c.make(output);
        // Listed after the obstacle is made, so the comparison below covers it too and shows any
        // temporary file the run left behind.
        auto before = dir.entries();
        // Run without --quiet on purpose: the exact comparison of stderr below then proves that no
        // progress line was begun before the refusal.
        const Outcome outcome = run_cli({"render", "--seconds", "1", "-o", output.string(), image});
        EXPECT_EQ(outcome.code, 1);
        EXPECT_EQ(outcome.err, "error: " + output.string() + ": " + c.reason + "\n");
        auto after = dir.entries();
        // A directory is listed in no fixed order, so both lists are sorted before they are
        // compared.
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before);
    }
    // The listing compares names alone. The text and the permissions are checked here, since a
    // file replaced under the same name would pass the loop.
    std::ifstream in(dir / "locked.mp4");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "an earlier video");
    EXPECT_EQ(std::filesystem::status(dir / "locked.mp4").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
}

TEST(RenderCommand, WritesThePlanAndEveryFrameWithTheCoverFirst) {
    ScratchDirectory dir;
    const auto first = write_image(dir, "first.png", Qt::red);
    const auto second = write_image(dir, "second.png", Qt::blue);
    const auto plan_file = dir / "plan.json";
    // --cover 2 means the second image given, counted from 1. Two images of one second at 24
    // frames a second make the 48 frames expected in the plan and in the folder.
    const Outcome outcome = run_cli({"render", "--seconds", "1", "--transitions", "all", "--cover", "2",
                                     "--seed", "5", "--plan", plan_file.string(), "--frames",
                                     (dir / "frames").string(), "--quiet", first, second});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_TRUE(outcome.err.empty()) << "--quiet printed " << outcome.err;

    std::ifstream in(plan_file);
    const std::string json{std::istreambuf_iterator<char>(in), {}};
    // Compared as text because the order of the keys is part of what is checked, and a QJsonObject
    // sorts its keys and would lose it.
    EXPECT_TRUE(json.starts_with("{\"fps\":24,\"width\":1080,\"height\":1920,\"seconds_per_image\":1,"
                                 "\"transition_interval\":0,\"resize\":\"fit\",\"total_frames\":48,\"images\":["))
        << json;
    const QJsonObject plan = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    const QJsonArray images = plan["images"].toArray();
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(images[0].toObject()["path"].toString().toStdString(), second);
    EXPECT_EQ(images[1].toObject()["path"].toString().toStdString(), first);
    const QJsonArray pool = plan["transition_pool"].toArray();
    // A set drops duplicates, so a size of 12 means twelve different kinds in the pool.
    std::set<QString> kinds;
    for (const auto& kind : pool) kinds.insert(kind.toString());
    EXPECT_EQ(kinds.size(), 12u);
    const QJsonArray transitions = plan["transitions"].toArray();
    // Two images meet at one boundary, numbered 1 after the image it leads into. Its kind is the
    // pool's entry of the same number, so pool[1] and not pool[0].
    ASSERT_EQ(transitions.size(), 1);
    EXPECT_EQ(transitions[0].toObject()["boundary"].toInt(), 1);
    EXPECT_EQ(transitions[0].toObject()["kind"].toString(), pool[1].toString());

    int frames = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "frames")) {
        // Numbers have six digits, so this prefix admits frames 000000 to 000099, enough for the
        // 48 here.
        EXPECT_TRUE(entry.path().filename().string().starts_with("frame-0000"));
        ++frames;
    }
    EXPECT_EQ(frames, 48);
    // The cover opens the video: the first frame is blue, not red.
    const QImage opening(QString::fromStdString((dir / "frames" / "frame-000000.png").string()));
    // The middle of the 1080 × 1920 frame. A 60 × 40 picture fitted to that width is 720 high, so
    // this point lies well inside it, whatever fills the space above and below.
    const QColor centre = opening.pixelColor(540, 960);
    EXPECT_GT(centre.blue(), 200);
    EXPECT_LT(centre.red(), 50);
}

// A Motion Photo plays its video only with --moving-photos, and the plan
// then says how long.
TEST(RenderCommand, AMovingPhotoPlaysOnlyWithTheOption) {
    // The still is red and its video blue, so the blue of the first frame tells which of the two
    // was drawn.
    ScratchDirectory dir;
    const std::string photo = (dir / "motion.jpg").string();
    test_support::make_still(photo, "red");
    test_support::make_motion_photo(photo, test_support::MotionForm::camera,
                                    test_support::motion_video((dir / "video").string(), "blue", 2), 1000000);
    for (const bool moving : {false, true}) {
        SCOPED_TRACE(moving);
        // Each run has its own plan and frames folder, so the second cannot be judged by what the
        // first left.
        const std::string name = moving ? "on" : "off";
        std::vector<std::string> args = {"render", "--seconds", "2", "--seed", "1", "--quiet",
                                         "--plan", (dir / (name + ".json")).string(),
                                         "--frames", (dir / name).string(), photo};
        // Inserted at the second place, since the first word must remain the command.
        if (moving) args.insert(args.begin() + 1, "--moving-photos");
        const Outcome outcome = run_cli(args);
        ASSERT_EQ(outcome.code, 0) << outcome.err;
        std::ifstream in(dir / (name + ".json"));
        const std::string json{std::istreambuf_iterator<char>(in), {}};
        const QJsonObject image = QJsonDocument::fromJson(QByteArray::fromStdString(json))
                                      .object()["images"].toArray()[0].toObject();
        // Without the option the key must be missing altogether, not written as zero.
        EXPECT_EQ(image.contains("motion_seconds"), moving) << json;
        if (moving) {
            EXPECT_EQ(image["motion_seconds"].toDouble(), 1.0);
        }
        const QImage first(QString::fromStdString((dir / name / "frame-000000.png").string()));
        // Comparing with moving checks both runs: blue is required with the option and ruled out
        // without it.
        EXPECT_EQ(first.pixelColor(540, 960).blue() > 150, moving);
    }
}

// With faces framing the plan says so and gives each image its faces, the
// part of it the frame shows and the zoom's centre; a faceless image keeps
// the centre's window.
TEST(RenderCommand, ThePlanRecordsFacesAndWindows) {
    ScratchDirectory dir;
    const std::string portrait = (dir / "portrait.png").string();
    // The face is placed far to the right so that a centred window would miss it. Filling 1920
    // rows from 400 enlarges by 4.8, so the frame shows 1080 / 4.8 = 225 pixels of the width;
    // centred, that is 387.5 to 612.5, while the face lies beyond 750.
    ASSERT_TRUE(test_support::portraits_on_canvas(1000, 400, {{750, 50}}, {250, 293})
                    .save(QString::fromStdString(portrait)));
    const auto plain = write_image(dir, "plain.png", Qt::blue);
    const auto plan_file = dir / "plan.json";
    const Outcome outcome = run_cli({"render", "--seconds", "1", "--resize", "fill", "--framing",
                                     "faces", "--plan", plan_file.string(), "-o",
                                     (dir / "video.mp4").string(), "--quiet", portrait, plain});
    ASSERT_EQ(outcome.code, 0) << outcome.err;

    std::ifstream in(plan_file);
    const std::string json{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(json.find("\"resize\":\"fill\",\"framing\":\"faces\",\"total_frames\":48"), std::string::npos)
        << json;
    const QJsonArray images =
        QJsonDocument::fromJson(QByteArray::fromStdString(json)).object()["images"].toArray();
    ASSERT_EQ(images.size(), 2);
    const QJsonObject with_face = images[0].toObject();
    const QJsonArray faces = with_face["faces"].toArray();
    ASSERT_EQ(faces.size(), 1) << json;
    const QJsonObject face = faces[0].toObject();
    const QJsonObject window = with_face["window"].toObject();
    // The face (about 105 pixels wide, right of x = 750) and the frame's
    // part of the picture, both in the image's pixels.
    EXPECT_GT(face["x"].toDouble(), 750);
    // The window must hold the face from its left edge to its right, with one pixel of tolerance
    // at the right.
    EXPECT_GE(face["x"].toDouble(), window["x"].toDouble());
    EXPECT_LE(face["x"].toDouble() + face["width"].toDouble(),
              window["x"].toDouble() + window["width"].toDouble() + 1);
    // The picture is cropped at the sides alone, so the window keeps its full height of 400.
    EXPECT_NEAR(window["height"].toDouble(), 400, 1e-9);
    EXPECT_EQ(with_face["zoom_centre"].toArray().size(), 2);

    const QJsonObject faceless = images[1].toObject();
    EXPECT_TRUE(faceless["faces"].toArray().isEmpty());
    // 60 × 40 enlarged to 2880 × 1920, cropped at 900: 18.75 of its pixels.
    EXPECT_NEAR(faceless["window"].toObject()["x"].toDouble(), 18.75, 1e-9);
    // The zoom's centre is in pixels of the 1080 × 1920 frame, unlike the window, which is in the
    // image's own.
    EXPECT_EQ(faceless["zoom_centre"].toArray(), (QJsonArray{540, 960}));
}

TEST(RenderCommand, ShowsProgressAsOneUpdatingLine) {
    ScratchDirectory dir;
    const auto image = write_image(dir, "image.png", Qt::green);
    // Without --quiet, so stderr carries the progress line. Each state begins with a carriage
    // return and overwrites the one before it.
    const Outcome outcome = run_cli({"render", "--seconds", "1", "-o", (dir / "out.mp4").string(), image});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_TRUE(outcome.err.starts_with("\r[")) << outcome.err;
    EXPECT_NE(outcome.err.find("loading 1/1"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("writing "), std::string::npos) << outcome.err;
    // The last state of the line, spaces covering a longer one before it.
    const std::string last = outcome.err.substr(outcome.err.rfind('\r') + 1);
    EXPECT_TRUE(last.starts_with("[##############################] 100% done")) << outcome.err;
    // The single newline is the one that ends the line, so the updates themselves add none.
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1);
    EXPECT_TRUE(outcome.err.ends_with("\n"));
    EXPECT_TRUE(std::filesystem::exists(dir / "out.mp4"));
}

TEST(PlanJson, EscapesTextAndWritesFractionalSeconds) {
    RenderPlan plan;
    plan.seconds_per_image = 2.5;
    plan.images.push_back(plan_image("a \"quoted\" \\ path\n.png", ZoomType::none));
    const std::string json = plan_json(plan);
    EXPECT_NE(json.find("\"seconds_per_image\":2.5,"), std::string::npos) << json;
    // In the raw string the backslashes are those of the JSON itself: quote, backslash and line
    // break must each appear escaped. Parsing the text back below then shows that the path
    // survives unchanged.
    EXPECT_NE(json.find(R"("path":"a \"quoted\" \\ path\n.png")"), std::string::npos) << json;
    const QJsonDocument parsed = QJsonDocument::fromJson(QByteArray::fromStdString(json));
    EXPECT_EQ(parsed.object()["images"].toArray()[0].toObject()["path"].toString().toStdString(),
              plan.images[0].path);
}

// The tall canvas, slides without their own seconds and without captions
// add nothing, so such a plan reads as it always has.
TEST(PlanJson, AddsTheCanvasOwnSecondsAndCaptionsOnlyWhenThere) {
    RenderPlan plan;
    // The second image has a start of 3 but the plan has no music timing, so the text expected
    // below holds no start.
    plan.images = {plan_image("a.png", ZoomType::in), plan_image("b.png", ZoomType::out, 3)};
    plan.images[1].seconds = 4.5;
    plan.images[1].caption = "Sea\n\"front\"";
    const std::string tall = plan_json(plan);
    EXPECT_EQ(tall.find("canvas"), std::string::npos) << tall;
    // Both objects are matched from brace to brace, so an extra key in either would fail, such as
    // seconds or a caption on the first image.
    EXPECT_NE(tall.find(R"({"path":"a.png","zoom":"in"},{"path":"b.png","zoom":"out","seconds":4.5,"caption":"Sea\n\"front\""})"),
              std::string::npos)
        << tall;

    plan.canvas = CanvasShape::wide_16_9;
    // The size is set by hand along with the shape, as plan_json is given a bare plan that no
    // planner has filled in.
    plan.width = 1920;
    plan.height = 1080;
    const std::string wide = plan_json(plan);
    EXPECT_TRUE(wide.starts_with(R"({"fps":24,"canvas":"16:9","width":1920,"height":1080,)")) << wide;
    const QJsonObject parsed = QJsonDocument::fromJson(QByteArray::fromStdString(wide)).object();
    EXPECT_EQ(parsed["images"].toArray()[1].toObject()["caption"].toString(), "Sea\n\"front\"");
}

TEST(PlanJson, AddsStartsAndBeatsOnlyWhenTheTimingFollowedTheMusic) {
    RenderPlan plan;
    plan.images = {plan_image("a.png", ZoomType::in), plan_image("b.png", ZoomType::out, 3.25)};
    // The start of 3.25 is already set here. It is the music timing, still absent, that decides
    // whether starts are written.
    EXPECT_EQ(plan_json(plan).find("start"), std::string::npos);
    EXPECT_EQ(plan_json(plan).find("beats"), std::string::npos);

    // The flag becomes on_beats and the list becomes beats, both after the images. 0.8 has no
    // exact binary form, so the check below also shows that it is written short and not with its
    // rounding digits.
    plan.music_timing = RenderPlan::MusicTiming{true, {0.3125, 0.8}};
    const std::string json = plan_json(plan);
    EXPECT_NE(json.find(R"({"path":"b.png","zoom":"out","start":3.25})"), std::string::npos) << json;
    EXPECT_TRUE(json.ends_with(R"(],"on_beats":true,"beats":[0.3125,0.8]})")) << json;
    // fromJson gives a null document for text it cannot parse, so this catches a misplaced comma
    // or bracket that the partial matches would miss.
    EXPECT_FALSE(QJsonDocument::fromJson(QByteArray::fromStdString(json)).isNull());
}

}  // namespace
}  // namespace vistaloom::cli
