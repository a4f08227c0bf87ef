// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <vistaloom/canvas.h>
#include <vistaloom/video_engine.h>
#include "cli.h"
#include "commands.h"
#include "support/cli_run.h"
#include "support/face_photos.h"
#include "support/pattern_frames.h"
#include "support/test_images.h"

namespace vistaloom {
namespace {

using test_support::ImageFiles;
using test_support::same_pixels;

using Outcome = test_support::CliOutcome;
using test_support::run_cli;

TEST(CliArguments, BadCommandLinesExitWithUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"render-everything"},
        {"still"},
        {"still", "photo.jpg"},
        {"still", "photo.jpg", "out.png", "extra.png"},
        {"still", "--resize", "FILL", "photo.jpg", "out.png"},
        {"still", "--resize=stretch", "photo.jpg", "out.png"},
        {"still", "photo.jpg", "out.png", "--resize"},
        {"still", "--zoom", "in", "photo.jpg", "out.png"},
        {"still", "--resize", "fit", "--resize", "fill", "photo.jpg", "out.png"},
        {"still", "--framing", "face", "photo.jpg", "out.png"},
        {"still", "--framing=CENTER", "photo.jpg", "out.png"},
        {"still", "--aspect", "4:3", "photo.jpg", "out.png"},
        {"still", "--aspect=16x9", "photo.jpg", "out.png"},
        {"still", "--aspect", "9:16 ", "photo.jpg", "out.png"},
    };
    for (const auto& args : cases) {
        std::string line;
        for (const auto& arg : args) line += arg + " ";
        const Outcome outcome = run_cli(args);
        EXPECT_EQ(outcome.code, 2) << line;
        EXPECT_NE(outcome.err.find("usage:"), std::string::npos) << line << "\n" << outcome.err;
        EXPECT_NE(outcome.err.find(std::string("usage: ") + cli::kStillCommand.usage + "\n"), std::string::npos)
            << line;
        EXPECT_EQ(outcome.out, "") << line;
    }
}

TEST(CliStill, WritesTheFittedFrameAsALosslessPng) {
    ImageFiles files;
    const std::string photo = files.save(test_support::photo_like_qimage(60, 45), "photo.jpg", "jpeg", 90);
    const std::string portrait = files.save(
        test_support::portraits_on_canvas(1000, 400, {{750, 50}}, {250, 293}), "portrait.png");
    struct Case {
        std::vector<std::string> options;
        const char* mode;
        const std::string& image;
        Framing framing = Framing::center;
        CanvasSize canvas = {1080, 1920};
    };
    const std::vector<Case> cases = {
        {{}, "fit", photo},
        {{"--resize=fill"}, "fill", photo},
        {{"--resize=fill", "--framing", "faces"}, "fill", portrait, Framing::faces},
        {{"--aspect", "9:16"}, "fit", photo},
        {{"--aspect", "4:5", "--resize", "fill"}, "fill", photo, Framing::center, {1080, 1350}},
        {{"--aspect=1:1"}, "fit", photo, Framing::center, {1080, 1080}},
        {{"--aspect", "16:9", "--resize", "fill", "--framing", "faces"}, "fill", portrait, Framing::faces,
         {1920, 1080}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        std::string line = "still";
        for (const auto& option : c.options) line += " " + option;
        SCOPED_TRACE(line);
        const std::string output = files.path(QString("frame_%1.png").arg(i));
        std::vector<std::string> args = {"still"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {c.image, output});
        const Outcome outcome = run_cli(args);
        ASSERT_EQ(outcome.code, 0) << outcome.err;
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(outcome.out, output + ": " + std::to_string(c.canvas.width) + " × " +
                                   std::to_string(c.canvas.height) + " " + c.mode + " frame written\n");

        const QImage written(QString::fromStdString(output), "png");
        ASSERT_EQ(written.size(), QSize(c.canvas.width, c.canvas.height));
        const QImage rgb = written.convertToFormat(QImage::Format_RGB888);
        const VideoEngine engine(c.canvas);
        const FramePtr expected = engine.process_image(c.image, c.mode, c.framing);
        if (c.framing == Framing::faces) {  // the face's side, not the middle
            EXPECT_FALSE(same_pixels(expected->view(), engine.process_image(c.image, c.mode)->view()));
        }
        const std::size_t row_bytes = 3 * static_cast<std::size_t>(c.canvas.width);
        for (int y = 0; y < c.canvas.height; ++y) {
            ASSERT_EQ(std::memcmp(rgb.constScanLine(y), expected->data() + y * expected->stride(), row_bytes), 0)
                << c.mode << " row " << y;
        }
    }
}

TEST(CliStill, FailuresExitOneWithASingleErrorLine) {
    ImageFiles files;
    const std::string image = files.save(test_support::photo_like_qimage(30, 20), "photo.png");
    const std::string missing = files.path("missing.png");
    const std::string sliver = files.save(test_support::photo_like_qimage(2000, 1), "sliver.png");
    const std::string unwritable = files.path("no/such/folder/out.png");
    struct Case { std::vector<std::string> args; std::string starts; };
    const std::vector<Case> cases = {
        {{"still", missing, files.path("a.png")}, "error: " + missing + ": the file does not exist"},
        {{"still", sliver, files.path("b.png")}, "error: " + sliver + ": "},
        {{"still", image, unwritable}, "error: " + unwritable + ": the PNG cannot be written"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run_cli(c.args);
        EXPECT_EQ(outcome.code, 1) << c.starts;
        EXPECT_EQ(outcome.err.rfind(c.starts, 0), 0u) << outcome.err;
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    }
}

TEST(CliProgram, ExitCodesReachTheShell) {
    ImageFiles files;
    const std::string image = files.save(test_support::photo_like_qimage(30, 20), "photo.png");
    const std::string output = files.path("out.png");
    struct Case { QStringList args; int code; };
    for (const Case& c : {Case{{"still", QString::fromStdString(image), QString::fromStdString(output)}, 0},
                          Case{{"still", QString::fromStdString(files.path("missing.png")),
                                QString::fromStdString(output)}, 1},
                          Case{{"nonsense"}, 2}}) {
        QProcess cli;
        cli.start(VISTALOOM_CLI_PATH, c.args);
        ASSERT_TRUE(cli.waitForFinished(60000)) << c.args.join(' ').toStdString();
        EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(cli.exitCode(), c.code) << c.args.join(' ').toStdString();
    }
    EXPECT_EQ(QImage(QString::fromStdString(output)).size(), QSize(1080, 1920));
}

}  // namespace
}  // namespace vistaloom
