// SPDX-License-Identifier: GPL-2.0-or-later
// render --story with a project: the settings it keeps make the plan of the
// slideshow it was saved from; the command line's own options come first,
// and a setting this program does not know is told, not refused.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "plan_json.h"
#include "support/cli_run.h"
#include "support/scratch_directory.h"
#include <vistaloom/project_file.h>
#include <vistaloom/slideshow_plan.h>

namespace vistaloom::cli {
namespace {

using test_support::run_cli;
using test_support::ScratchDirectory;

void write_image(const std::filesystem::path& path, QColor colour) {
    QImage image(60, 40, QImage::Format_RGB888);
    image.fill(colour);
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
}

void write_text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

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
    const test_support::CliOutcome outcome = run_cli({"render", "--quiet", "--plan", plan_file.string(), "-o",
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
    const test_support::CliOutcome outcome =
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
    const test_support::CliOutcome bad =
        run_cli({"render", "--quiet", "-o", (dir / "bad.mp4").string(), "--story", (dir / "bad.vistaloom").string()});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find((dir / "bad.vistaloom").string() + ":2: the setting \"fade\" does not take \"loud\""),
              std::string::npos)
        << bad.err;
}

}  // namespace
}  // namespace vistaloom::cli
