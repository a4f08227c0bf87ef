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
#include <vistaloom/slide_text.h>
#include <vistaloom/video_engine.h>
#include "cli.h"
#include "commands.h"
#include "support/cli_run.h"
#include "support/exif_files.h"
#include "support/face_photos.h"
#include "support/pattern_frames.h"
#include "support/test_images.h"

namespace vistaloom {
namespace {

using test_support::ImageFiles;
using test_support::same_pixels;

using Outcome = test_support::CliOutcome;
using test_support::run_cli;

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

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
        {"still", "--caption", std::string(201, 'a'), "photo.jpg", "out.png"},
        {"still", "--caption=" + repeated("写", 201), "photo.jpg", "out.png"},
        {"still", "photo.jpg", "out.png", "--caption"},
        {"still", "--date-stamp=yes", "photo.jpg", "out.png"},
        {"still", "--caption-position", "left", "photo.jpg", "out.png"},
        {"still", "--caption-size=huge", "photo.jpg", "out.png"},
        {"still", "--caption-look", "Band", "photo.jpg", "out.png"},
        {"still", "--caption-font", "serif", "photo.jpg", "out.png"},
        {"still", "--caption-direction", "tategaki", "photo.jpg", "out.png"},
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

// The frame a still command wrote, as packed RGB.
std::vector<std::uint8_t> written_pixels(const std::string& png) {
    const QImage rgb = QImage(QString::fromStdString(png), "png").convertToFormat(QImage::Format_RGB888);
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < rgb.height(); ++y) {
        pixels.insert(pixels.end(), rgb.constScanLine(y), rgb.constScanLine(y) + 3 * rgb.width());
    }
    return pixels;
}

std::vector<std::uint8_t> pixels_of(const Frame& frame) { return {frame.bytes().begin(), frame.bytes().end()}; }

TEST(CliStill, CaptionAndDateStampAreDrawnOverTheFittedFrame) {
    ImageFiles files;
    const std::string undated = files.save(test_support::photo_like_qimage(60, 45), "undated.jpg", "jpeg", 90);
    const std::string dated = files.write(
        "dated.jpg", test_support::jpeg_with_exif(test_support::file_bytes(undated),
                                                  test_support::exif_date_block("2023:04:01 10:20:30")));
    const FramePtr fitted = VideoEngine().process_image(undated, "fit");
    const std::string caption = "京都にて🌸\n" + repeated("桜", 194);  // 200 characters: the most allowed
    struct Case {
        const char* what;
        std::vector<std::string> options;
        const std::string& image;
        SlideText text;
    };
    const Case cases[] = {
        {"caption", {"--caption", caption}, undated, {caption, ""}},
        {"date stamp", {"--date-stamp"}, dated, {"", "2023年4月1日"}},
        {"both", {"--caption=京都にて", "--date-stamp"}, dated, {"京都にて", "2023年4月1日"}},
        {"caption look",
         {"--caption=京都にて", "--caption-position=top", "--caption-size=large", "--caption-look=band",
          "--caption-font=mincho", "--caption-direction=vertical"},
         undated,
         {"京都にて", "",
          {CaptionPosition::top, CaptionSize::large, CaptionLook::band, CaptionFont::mincho,
           CaptionDirection::vertical}}},
    };
    for (const Case& c : cases) {
        const std::string output = files.path(QString(c.what) + ".png");
        std::vector<std::string> args = {"still"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {c.image, output});
        const Outcome outcome = run_cli(args);
        ASSERT_EQ(outcome.code, 0) << c.what << ": " << outcome.err;
        const FramePtr expected = draw_slide_text(fitted, c.text);
        ASSERT_NE(expected, fitted) << c.what;
        EXPECT_TRUE(written_pixels(output) == pixels_of(*expected)) << c.what;
    }
}

// Without words to draw, the file is the one written without the options.
TEST(CliStill, NoWordsLeaveTheStillByteIdentical) {
    ImageFiles files;
    const std::string undated = files.save(test_support::photo_like_qimage(60, 45), "undated.jpg", "jpeg", 90);
    const std::string plain = files.path("plain.png");
    ASSERT_EQ(run_cli({"still", undated, plain}).code, 0);
    const std::vector<std::vector<std::string>> option_sets = {
        {"--date-stamp"},           // a photo without a date
        {"--caption", ""},
        {"--caption", " \n\t"},     // only spaces and controls
    };
    for (const auto& options : option_sets) {
        const std::string output = files.path("with-options.png");
        std::vector<std::string> args = {"still"};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {undated, output});
        ASSERT_EQ(run_cli(args).code, 0) << options[0];
        EXPECT_EQ(test_support::file_bytes(output), test_support::file_bytes(plain)) << options[0];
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
