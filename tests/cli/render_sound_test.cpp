// SPDX-License-Identifier: GPL-2.0-or-later
// The command line's sound: --music given again for several songs, the
// plan's songs, --loudness with what it refuses, and the loudness written
// told on stderr.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/cli_run.h"
#include "support/music_fixtures.h"
#include "support/scratch_directory.h"

namespace vistaloom::cli {
namespace {

using vistaloom::test_support::run_cli;
using vistaloom::test_support::ScratchDirectory;

class RenderSound : public testing::Test {
protected:
    void SetUp() override {
        QImage image(60, 40, QImage::Format_RGB888);
        image.fill(Qt::darkGreen);
        ASSERT_TRUE(image.save(QString::fromStdString(picture_), "PNG"));
        vistaloom::test_support::write_wav(song_, {44100, 2, 6.0, 0.3});
    }

    std::vector<std::string> render(std::vector<std::string> options) const {
        std::vector<std::string> args = {"render", "--seconds", "2", "-o", out_};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {picture_, picture_, picture_, picture_});
        return args;
    }

    ScratchDirectory dir_;
    std::string picture_ = (dir_ / "a.png").string();
    std::string song_ = (dir_ / "song.wav").string();
    std::string out_ = (dir_ / "out.mp4").string();
};

// A bad loudness, or more than 20 songs: a usage error before any work,
// the output left as it was.
TEST_F(RenderSound, RefusesABadLoudnessAndTooManySongs) {
    std::vector<std::string> many;
    for (int i = 0; i < 21; ++i) many.insert(many.end(), {"--music", song_});
    const struct {
        const char* name;
        std::vector<std::string> options;
        const char* said;
    } cases[] = {
        {"too loud", {"--music", song_, "--loudness", "-8"}, "--loudness"},
        {"too quiet", {"--music", song_, "--loudness", "-30.5"}, "--loudness"},
        {"no minus", {"--music", song_, "--loudness", "14"}, "--loudness"},
        {"not a number", {"--music", song_, "--loudness", "loud"}, "--loudness"},
        {"empty", {"--music", song_, "--loudness="}, "--loudness"},
        {"21 songs", many, "20 songs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = run_cli(render(c.options));
        EXPECT_EQ(outcome.code, 2) << outcome.err;
        EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
        EXPECT_FALSE(std::filesystem::exists(out_));
    }
    // Twenty is the most, and a loudness of -30 or -9 is taken.
    many.resize(40);
    EXPECT_EQ(run_cli(render(many)).code, 0);
    EXPECT_EQ(run_cli(render({"--music", song_, "--loudness", "-30", "--quiet"})).code, 0);
    EXPECT_EQ(run_cli(render({"--music", song_, "--loudness", "-9", "--quiet"})).code, 0);
}

// Two songs: the plan gives each with where it plays; one song's plan has
// no such key. A song that cannot be read is told, by name.
TEST_F(RenderSound, SeveralSongsArePlannedAndAnUnreadableOneIsTold) {
    const std::string second = (dir_ / "second.wav").string();
    vistaloom::test_support::write_wav(second, {48000, 1, 6.0, 0.3});
    const std::string broken = (dir_ / "broken.ogg").string();
    std::ofstream(broken) << "no sound here";
    const std::string plan = (dir_ / "plan.json").string();
    const auto outcome = run_cli(render({"--music", song_, "--music", broken, "--music", second, "--plan", plan}));
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_NE(outcome.err.find("note: " + broken + ": the song cannot be read"), std::string::npos) << outcome.err;
    std::ifstream in(plan);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const QJsonArray songs = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object()["songs"].toArray();
    ASSERT_EQ(songs.size(), 2);
    EXPECT_EQ(songs[1].toObject()["path"].toString().toStdString(), second);
    EXPECT_DOUBLE_EQ(songs[1].toObject()["start"].toDouble(), 4);
    EXPECT_DOUBLE_EQ(songs[1].toObject()["crossfade"].toDouble(), 2);

    ASSERT_EQ(run_cli(render({"--quiet", "--music", song_, "--plan", plan})).code, 0);
    std::ifstream one(plan);
    const std::string alone{std::istreambuf_iterator<char>(one), {}};
    EXPECT_EQ(alone.find("\"songs\""), std::string::npos);
}

// The loudness written is told on a line of its own, for a destination by
// default; off, or the standard file, tells none.
TEST_F(RenderSound, TellsTheLoudnessWritten) {
    const struct {
        const char* name;
        std::vector<std::string> options;
        bool told;
    } cases[] = {
        {"a destination", {"--music", song_, "--destination", "youtube-shorts"}, true},
        {"asked for", {"--music", song_, "--loudness", "-20"}, true},
        {"standard", {"--music", song_}, false},
        {"off", {"--music", song_, "--destination", "line", "--loudness", "off"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = run_cli(render(c.options));
        ASSERT_EQ(outcome.code, 0) << outcome.err;
        EXPECT_EQ(outcome.err.find("loudness -") != std::string::npos, c.told) << outcome.err;
    }
}

}  // namespace
}  // namespace vistaloom::cli
