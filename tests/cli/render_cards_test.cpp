// SPDX-License-Identifier: GPL-2.0-or-later
// render --title, --subtitle, --ending, --card-seconds: the cards open and
// end the video, named in the plan, and the video is longer by their seconds.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/cli_run.h"
#include "support/exif_files.h"
#include "support/scratch_directory.h"
#include "support/test_images.h"
#include "support/video_probe.h"

namespace vistaloom::cli {
namespace {

using test_support::run_cli;
using test_support::ScratchDirectory;

using test_support::read_text;

QJsonArray planned_images(const std::filesystem::path& plan) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(read_text(plan))).object()["images"].toArray();
}

// Two photos taken two days apart, and one without a date.
struct Photos {
    test_support::ImageFiles files;
    std::string first, second, undated;

    Photos() {
        undated = files.save(test_support::photo_like_qimage(90, 60), "undated.jpg", "jpeg", 90);
        const QByteArray plain = test_support::file_bytes(undated);
        first = files.write("first.jpg", test_support::jpeg_with_exif(
                                             plain, test_support::exif_date_block("2026:08:05 09:00:00")));
        second = files.write("second.jpg", test_support::jpeg_with_exif(
                                               plain, test_support::exif_date_block("2026:08:03 18:30:00")));
    }
};

TEST(RenderCards, OpenAndEndTheVideoJoinedAsSlidesAre) {
    ScratchDirectory dir;
    const Photos photos;
    const auto video = dir / "cards.mp4";
    const auto plan = dir / "cards.json";
    const test_support::CliOutcome outcome =
        run_cli({"render", "--quiet", "--seconds", "1", "--transitions", "all", "--title", "夏の京都", "--subtitle",
                 "auto", "--ending", "おわり", "--card-seconds", "2", "--plan", plan.string(), "-o", video.string(),
                 photos.first, photos.second});
    ASSERT_EQ(outcome.code, 0) << outcome.err;

    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(read_text(plan))).object();
    const QJsonArray images = json["images"].toArray();
    ASSERT_EQ(images.size(), 4);
    const QJsonObject opening = images[0].toObject();
    EXPECT_EQ(opening["card"].toString(), "opening");
    EXPECT_EQ(opening["title"].toString(), QStringLiteral("夏の京都"));
    // The photos' days, the earlier first, whatever their order in the video.
    EXPECT_EQ(opening["subtitle"].toString(), QStringLiteral("2026年8月3日〜5日"));
    EXPECT_EQ(opening["path"].toString().toStdString(), photos.first);  // over the cover
    EXPECT_EQ(opening["seconds"].toDouble(), 2);
    const QJsonObject ending = images[3].toObject();
    EXPECT_EQ(ending["card"].toString(), "ending");
    EXPECT_EQ(ending["title"].toString(), QStringLiteral("おわり"));
    EXPECT_FALSE(ending.contains("subtitle"));
    EXPECT_EQ(ending["path"].toString().toStdString(), photos.second);  // over the last slide
    for (const int photo : {1, 2}) EXPECT_FALSE(images[photo].toObject().contains("card"));

    // A transition at every join, the cards' included; two seconds each.
    EXPECT_EQ(json["transitions"].toArray().size(), 3);
    EXPECT_EQ(json["total_frames"].toInt(), (1 + 1 + 2 + 2) * 24);
    EXPECT_EQ(test_support::probe_video(video).video_frames, (1 + 1 + 2 + 2) * 24);
}

// Without a date a subtitle from the dates is none, and without a title
// there is then no opening card; nor an ending without words.
TEST(RenderCards, NoWordsNoCard) {
    ScratchDirectory dir;
    const Photos photos;
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> cards;  // of the planned images
    };
    const Case cases[] = {
        {{"--subtitle", "auto"}, {"", ""}},
        {{"--title", "旅", "--subtitle", "auto"}, {"opening", "", ""}},
        {{"--ending", "", "--card-seconds", "5"}, {"", ""}},
        {{"--subtitle", "家族で", "--ending", "また来年"}, {"opening", "", "", "ending"}},
    };
    for (const Case& c : cases) {
        const auto plan = dir / "plan.json";
        std::vector<std::string> args = {"render", "--quiet", "--seconds", "1", "--plan", plan.string(),
                                         "-o", (dir / "video.mp4").string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {photos.undated, photos.undated});
        const test_support::CliOutcome outcome = run_cli(args);
        ASSERT_EQ(outcome.code, 0) << outcome.err;
        const QJsonArray images = planned_images(plan);
        ASSERT_EQ(static_cast<std::size_t>(images.size()), c.cards.size()) << c.options.front();
        for (qsizetype i = 0; i < images.size(); ++i) {
            EXPECT_EQ(images[i].toObject()["card"].toString().toStdString(), c.cards[static_cast<std::size_t>(i)])
                << c.options.front() << ", image " << i;
        }
    }
}

}  // namespace
}  // namespace vistaloom::cli
