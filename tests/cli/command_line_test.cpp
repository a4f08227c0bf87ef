// SPDX-License-Identifier: GPL-2.0-or-later
// vistaloom-cli behaves like its neighbours: help and the version go to
// stdout with exit 0, and options that cannot work together are refused as
// a usage error instead of one of them being ignored.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QString>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../engine/roll/roll_fixtures.h"
#include "cli.h"
#include "commands.h"
#include "support/cli_run.h"
#include "support/scratch_directory.h"

namespace vistaloom::cli {
namespace {

using vistaloom::test_support::ScratchDirectory;

using Outcome = test_support::CliOutcome;
using test_support::run_cli;

std::string joined(const std::vector<std::string>& args) {
    std::string line;
    for (const auto& arg : args) line += arg + " ";
    return line;
}

// The options a usage line names, such as "--resize", "-o" or the
// "--story" of "(--story FILE | IMAGE...)".
std::set<std::string> options_named(const std::string& usage) {
    std::set<std::string> names;
    std::istringstream words(usage);
    for (std::string word; words >> word;) {
        const std::size_t start = word.find_first_not_of("[(");
        if (start == std::string::npos || word[start] != '-') continue;
        const std::size_t end = word.find_first_of("]=", start);
        names.insert(word.substr(start, end == std::string::npos ? end : end - start));
    }
    return names;
}

TEST(CliHelp, ACommandsHelpGoesToStdoutAndSucceeds) {
    struct Case {
        std::vector<std::string> args;
        const Command& command;
    };
    const std::vector<Case> cases = {
        {{"render", "--help"}, kRenderCommand},
        {{"render", "-h"}, kRenderCommand},
        // Help wins over anything else on the line, even a wrong option.
        {{"render", "--frames", "dir", "--music", "a.mp3", "--bogus", "--help", "a.png"}, kRenderCommand},
        {{"still", "--help"}, kStillCommand},
        {{"still", "--resize", "fill", "photo.jpg", "-h"}, kStillCommand},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run_cli(c.args);
        EXPECT_EQ(outcome.code, 0) << joined(c.args);
        EXPECT_EQ(outcome.err, "") << joined(c.args);
        EXPECT_TRUE(outcome.out.starts_with(std::string("usage: ") + c.command.usage + "\n"))
            << joined(c.args) << "\n" << outcome.out;
        // Every option of the usage line is explained below it.
        const std::string below = outcome.out.substr(outcome.out.find('\n'));
        const std::set<std::string> named = options_named(c.command.usage);
        EXPECT_TRUE(named.contains("--resize")) << c.command.usage;
        EXPECT_TRUE(named.contains("--aspect")) << c.command.usage;
        for (const std::string& name : named)
            EXPECT_NE(below.find("  " + name), std::string::npos) << name << " in\n" << outcome.out;
    }
}

// The program's own help is the whole manual: every form in GNU style (the
// manual page's synopsis is read from it) and every command's help.
TEST(CliHelp, TheProgramsHelpHoldsEveryCommandsHelp) {
    for (const char* asked : {"--help", "-h", "help"}) {
        const Outcome outcome = run_cli({asked});
        EXPECT_EQ(outcome.code, 0) << asked;
        EXPECT_EQ(outcome.err, "") << asked;
        EXPECT_TRUE(outcome.out.starts_with(std::string("Usage: ") + kStillCommand.usage + "\n  or:  " +
                                            kRenderCommand.usage + "\n"))
            << outcome.out;
        for (const Command* command : {&kStillCommand, &kRenderCommand}) {
            std::istringstream lines(command->help);
            for (std::string line; std::getline(lines, line);) {
                if (line.empty()) continue;
                EXPECT_NE(outcome.out.find("  " + line + "\n"), std::string::npos) << line;
            }
        }
    }
}

TEST(CliHelp, AfterADoubleDashHelpIsAFileName) {
    ScratchDirectory dir;
    const Outcome outcome = run_cli({"still", "--", "--help", (dir / "out.png").string()});
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(outcome.err.starts_with("error: --help: ")) << outcome.err;
}

TEST(CliVersion, PrintsTheProjectsVersionFromTheProgram) {
    const std::string expected = std::string("vistaloom-cli ") + VISTALOOM_PROJECT_VERSION + "\n";
    const Outcome outcome = run_cli({"--version"});
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.out, expected);
    EXPECT_EQ(outcome.err, "");

    QProcess program;
    program.start(VISTALOOM_CLI_PATH, {"--version"});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput().toStdString(), expected);
    EXPECT_TRUE(program.readAllStandardError().isEmpty());
}

// A JPEG with stray bytes before its end still decodes, and Qt's reader
// then logs "qt.gui.imageio.jpeg: Corrupt JPEG data: ..."; no such line
// reaches the program's stderr, whatever the command.
TEST(CliQtLog, ADamagedJpegLeavesNoQtLineOnStderr) {
    ScratchDirectory dir;
    QByteArray bytes = test_support::camera_jpeg(test_support::roll_scene(1, 320, 240), "2026:08:01 10:00:00");
    bytes.insert(bytes.size() - 2, "\x12\x34\x56\x78");
    const std::string photo = test_support::write_file(dir / "damaged.jpg", bytes);

    const QStringList commands[] = {
        {"still", QString::fromStdString(photo), QString::fromStdString((dir / "still.png").string())},
        {"render", "--quiet", "--seconds", "1", "-o", QString::fromStdString((dir / "video.mp4").string()),
         QString::fromStdString(photo)},
        {"pick", "--quiet", "-o", QString::fromStdString((dir / "story.tsv").string()), QString::fromStdString(photo)},
    };
    for (const QStringList& arguments : commands) {
        QProcess program;
        program.start(VISTALOOM_CLI_PATH, arguments);
        ASSERT_TRUE(program.waitForFinished(120000)) << arguments.front().toStdString();
        EXPECT_EQ(program.exitCode(), 0) << arguments.front().toStdString();
        const QByteArray err = program.readAllStandardError();
        EXPECT_FALSE(err.contains("qt.")) << arguments.front().toStdString() << ": " << err.toStdString();
    }
}

TEST(RenderCommand, OptionsThatCannotWorkTogetherAreAUsageError) {
    ScratchDirectory dir;
    QImage image(60, 40, QImage::Format_RGB888);
    image.fill(Qt::darkCyan);
    const std::string picture = (dir / "a.png").string();
    ASSERT_TRUE(image.save(QString::fromStdString(picture), "PNG"));
    const std::string frames = (dir / "frames").string();
    const std::string video = (dir / "out.mp4").string();
    const std::string music = (dir / "music.wav").string();

    struct Case {
        std::vector<std::string> options;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {{"--frames", frames, "--music", music}, "--frames cannot be used with --music"},
        {{"--frames", frames, "--fade", "in"}, "--frames cannot be used with --fade"},
        {{"--frames=" + frames, "-o", video}, "--frames cannot be used with -o"},
        {{"-o", video, "--frames", frames, "--music", music, "--fade", "both"}, "--frames cannot be used with -o"},
        {{"-o", video, "--fade", "in"}, "--fade needs --music"},
        // Even the default fade names no music to fade.
        {{"-o", video, "--fade=none"}, "--fade needs --music"},
        {{"-o", video, "--beat-sync"}, "--beat-sync needs --music"},
        {{"--frames", frames, "--fit-music"}, "--fit-music needs --music"},
        {{"-o", video, "--clip-sound"}, "--clip-sound needs --music"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"render", "--quiet", "--seconds", "1"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(picture);
        const Outcome outcome = run_cli(args);
        EXPECT_EQ(outcome.code, 2) << joined(args);
        EXPECT_EQ(outcome.err, "vistaloom-cli render: " + c.problem + "\nusage: " + kRenderCommand.usage + "\n")
            << joined(args);
        EXPECT_EQ(outcome.out, "") << joined(args);
        // Refused before any work: nothing but the input image is there.
        EXPECT_EQ(dir.entries().size(), 1u) << joined(args);
    }
}

}  // namespace
}  // namespace vistaloom::cli
