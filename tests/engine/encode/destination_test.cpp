// SPDX-License-Identifier: GPL-2.0-or-later
// The destinations' table as compiled in and as read, the picture each
// destination takes from each canvas, and the rate each one aims at.
#include <gtest/gtest.h>

#include <cmath>

#include <vistaloom/destination.h>
#include <vistaloom/engine_error.h>
#include "aac_bit_rate.h"
#include "destination_table.h"
#include "video_encoding.h"

namespace vistaloom {
namespace {

constexpr std::int64_t MB = 1'000'000;

TEST(DestinationTable, HoldsEveryPlacesLimitsWithItsSource) {
    struct Expected {
        Destination destination;
        std::optional<double> seconds;
        std::optional<std::int64_t> bytes;
        std::optional<CanvasSize> landscape;
        std::optional<CanvasSize> portrait;
        CoveredMargins covered;  // top, bottom, left, right
    };
    // The standard file's free area is the one the words always had.
    const CoveredMargins standard{270, 670, 120, 120};
    const std::vector<Expected> cases = {
        {Destination::standard, {}, {}, {}, {}, standard},
        {Destination::instagram, 180, {}, {}, {}, {270, 672, 65, 65}},
        {Destination::tiktok, 600, 287 * MB, {}, {}, {250, 460, 60, 180}},
        {Destination::youtube_shorts, 180, {}, {}, {}, {240, 480, 60, 190}},
        {Destination::x, 140, 512 * MB, CanvasSize{1920, 1200}, CanvasSize{1200, 1900}, standard},
        {Destination::line, 300, {}, {}, {}, standard},
        {Destination::small, {}, 16 * MB, CanvasSize{1280, 720}, CanvasSize{720, 1280}, standard},
    };
    for (const Expected& expected : cases) {
        SCOPED_TRACE(std::string(name_of(expected.destination)));
        const DestinationLimits& limits = limits_of(expected.destination);
        EXPECT_EQ(limits.longest_seconds, expected.seconds);
        EXPECT_EQ(limits.largest_bytes, expected.bytes);
        EXPECT_EQ(limits.landscape_bounds, expected.landscape);
        EXPECT_EQ(limits.portrait_bounds, expected.portrait);
        EXPECT_GE(limits.highest_fps, 24);
        EXPECT_FALSE(limits.source.empty());
        // Every place but the standard file plays at the platforms' -14 LUFS, peaks under -1 dBTP.
        const bool standard = expected.destination == Destination::standard;
        EXPECT_EQ(limits.loudness_lufs, standard ? std::nullopt : std::optional(-14.0));
        EXPECT_EQ(limits.true_peak_dbtp, -1);
        EXPECT_FALSE(limits.loudness_source.empty());
        EXPECT_EQ(limits.covered, expected.covered);
        EXPECT_FALSE(limits.covered_source.empty());
        EXPECT_EQ(parse_destination(name_of(expected.destination)), expected.destination);
    }
    EXPECT_EQ(parse_destination("Instagram"), std::nullopt);
    EXPECT_EQ(parse_destination(""), std::nullopt);
}

TEST(DestinationTable, RefusesATableItCannotReadNamingTheLine) {
    const std::string header =
        "name\tseconds\tmegabytes\tlandscape\tportrait\tfps\tsource\tlufs\tdbtp\tloudness source\ttop\tbottom\tleft\t"
        "right\tcovered\n";
    const std::string loudness = "\t-14\t-1\tsomewhere else";
    const std::string margins = "\t270\t670\t120\t120\tguide\n";
    std::string rows;
    for (const Destination destination : ALL_DESTINATIONS) {
        rows += std::string(name_of(destination)) + "\t-\t-\t-\t-\t60\tsomewhere" + loudness + margins;
    }
    // A whole table reads; comments, blank lines and CRLF endings are fine.
    EXPECT_NO_THROW(parse_destination_table("# a comment\n\n" + header + rows));
    EXPECT_NO_THROW(parse_destination_table(header + "\r\n" + rows));

    // Margins of "-" are the standard file's.
    std::string unset_rows;
    for (const Destination destination : ALL_DESTINATIONS) {
        unset_rows += std::string(name_of(destination)) + "\t-\t-\t-\t-\t60\tx" + loudness + "\t-\t-\t-\t-\tnone known\n";
    }
    for (const DestinationLimits& limits : parse_destination_table(header + unset_rows)) {
        EXPECT_EQ(limits.covered, CoveredMargins{});
    }

    const std::string standard = "standard\t-\t-\t-\t-\t60\tsomewhere" + loudness + margins;
    // An instagram row from its loudness on, and one from its margins on.
    const auto instagram = [&](const std::string& cells) {
        return "instagram\t-\t-\t-\t-\t60\tx\t" + cells + margins;
    };
    const std::string instagram_to_margins = "instagram\t-\t-\t-\t-\t60\tx" + loudness + "\t";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {rows, "line 1: the header"},
        {header + "instagram\t180\t-\t-\t-\t60\n" + rows, "line 2: a row has 15 cells"},
        {header + "myspace\t-\t-\t-\t-\t60\tx" + loudness + margins + rows, "line 2: no destination is named \"myspace\""},
        {header + standard + rows, "line 3: \"standard\" comes twice"},
        {header + standard, "no row for \"instagram\""},
        {header + "instagram\tlong\t-\t-\t-\t60\tx" + loudness + margins + rows, "line 2: seconds is not a number"},
        {header + "instagram\t0\t-\t-\t-\t60\tx" + loudness + margins + rows, "line 2: seconds is not a number over 0"},
        {header + "instagram\t-\t-\t1919x1200\t-\t60\tx" + loudness + margins + rows, "line 2: landscape must have even"},
        {header + "instagram\t-\t-\t1920*1200\t-\t60\tx" + loudness + margins + rows, "line 2: landscape is not WIDTHxHEIGHT"},
        {header + "instagram\t-\t-\t-\t-\t60\t" + loudness + margins + rows, "line 2: every row names the source"},
        {header + instagram("-40\t-1\ty") + rows, "line 2: lufs must be a loudness the sound can be brought to"},
        {header + instagram("14\t-1\ty") + rows, "line 2: lufs is not a level under 0"},
        {header + instagram("-14\t1\ty") + rows, "line 2: dbtp is not a level under 0"},
        {header + instagram("-14\t-1\t") + rows, "line 2: every row names the source of its loudness"},
        {header + instagram_to_margins + "270\t-\t65\t65\tx\n" + rows, "line 2: the margins are four numbers"},
        {header + instagram_to_margins + "270\t-12\t65\t65\tx\n" + rows, "line 2: bottom is not a margin in pixels"},
        {header + instagram_to_margins + "270\t700\t300\t300\tx\n" + rows, "line 2: the margins must leave half the frame"},
        {header + instagram_to_margins + "270\t672\t65\t65\t\n" + rows, "line 2: every row names the source of its margins"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(message);
        try {
            parse_destination_table(text);
            ADD_FAILURE() << "no error";
        } catch (const EngineError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::internal);
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

TEST(DestinationPicture, ScalesTheWholeCanvasWithinTheBoundsOfItsOrientation) {
    struct Case {
        Destination destination;
        CanvasShape shape;
        CanvasSize expected;
    };
    const std::vector<Case> cases = {
        {Destination::x, CanvasShape::tall_9_16, {1068, 1900}},
        {Destination::x, CanvasShape::wide_16_9, {1920, 1080}},
        {Destination::x, CanvasShape::portrait_4_5, {1080, 1350}},
        {Destination::small, CanvasShape::tall_9_16, {720, 1280}},
        {Destination::small, CanvasShape::wide_16_9, {1280, 720}},
        {Destination::small, CanvasShape::portrait_4_5, {720, 900}},
        {Destination::small, CanvasShape::square_1_1, {720, 720}},
        {Destination::instagram, CanvasShape::tall_9_16, {1080, 1920}},
        {Destination::standard, CanvasShape::wide_16_9, {1920, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(name_of(c.destination)) + " " + std::string(name_of(c.shape)));
        EXPECT_EQ(picture_size(c.destination, canvas_size(c.shape)), c.expected);
    }
    // Every destination and shape: within the bounds, even, never cropped
    // (the aspect within one pixel's rounding of the canvas's).
    for (const Destination destination : ALL_DESTINATIONS) {
        for (const CanvasShape shape : ALL_CANVAS_SHAPES) {
            SCOPED_TRACE(std::string(name_of(destination)) + " " + std::string(name_of(shape)));
            const CanvasSize canvas = canvas_size(shape);
            const CanvasSize picture = picture_size(destination, canvas);
            const DestinationLimits& limits = limits_of(destination);
            const auto bounds = canvas.width > canvas.height ? limits.landscape_bounds
                                                             : limits.portrait_bounds;
            if (bounds) {
                EXPECT_LE(picture.width, bounds->width);
                EXPECT_LE(picture.height, bounds->height);
            }
            EXPECT_EQ(picture.width % 2, 0);
            EXPECT_EQ(picture.height % 2, 0);
            const double scale = static_cast<double>(picture.height) / canvas.height;
            EXPECT_NEAR(picture.width, canvas.width * scale, 1.0);
        }
    }
}

TEST(DestinationEncoding, AimsASizeCapWithTwoPassesAndKeepsTheQualityTargetOtherwise) {
    const CanvasSize tall{1080, 1920};
    const VideoEncoding standard = encoding_for(Destination::standard, tall, 24, 60, true);
    EXPECT_TRUE(standard.standard);
    EXPECT_EQ(expected_file_bytes(Destination::standard, tall, 60, true), std::nullopt);

    // A minute for messages: two passes whose video and sound fill the cap
    // but for its margin.
    const CanvasSize small = picture_size(Destination::small, tall);
    const VideoEncoding capped = encoding_for(Destination::small, small, 24, 60, true);
    ASSERT_TRUE(capped.two_pass());
    const double total = (static_cast<double>(capped.average_bit_rate) + AAC_BIT_RATE) * 60 / 8;
    EXPECT_LT(total, 16.0 * MB);
    EXPECT_GT(total, 15.0 * MB);
    EXPECT_EQ(capped.key_interval, 48);
    const auto expected = expected_file_bytes(Destination::small, tall, 60, true);
    ASSERT_TRUE(expected);
    EXPECT_NEAR(static_cast<double>(*expected), total, 1000);

    // Ten seconds leave the cap far away: the quality target, held under it.
    const VideoEncoding short_clip = encoding_for(Destination::small, small, 24, 10, false);
    EXPECT_FALSE(short_clip.two_pass());
    EXPECT_LE(short_clip.max_bit_rate, 16 * MB * 8 / 10);

    for (const Destination destination : {Destination::instagram, Destination::youtube_shorts,
                                          Destination::line, Destination::x, Destination::tiktok}) {
        SCOPED_TRACE(std::string(name_of(destination)));
        const VideoEncoding encoding = encoding_for(destination, tall, 24, 60, true);
        EXPECT_FALSE(encoding.standard);
        EXPECT_FALSE(encoding.two_pass());
        EXPECT_GT(encoding.crf, 0);
        // Within High at level 4.2 (62.5 Mbit/s, as large a buffer).
        EXPECT_LE(encoding.max_bit_rate, 62'500'000);
        EXPECT_LE(encoding.buffer_bits, 62'500'000);
        EXPECT_GT(encoding.max_bit_rate, 0);
    }
    // TikTok's ten minutes run into its cap: two passes.
    EXPECT_TRUE(encoding_for(Destination::tiktok, tall, 24, 600, true).two_pass());
}

TEST(DestinationLength, RefusesOnlyWhatIsLongerThanThePlaceTakes) {
    EXPECT_TRUE(fits_length(Destination::x, 140));
    EXPECT_FALSE(fits_length(Destination::x, 140.05));
    EXPECT_TRUE(fits_length(Destination::standard, 750));
    EXPECT_TRUE(fits_length(Destination::small, 750));
    EXPECT_FALSE(fits_length(Destination::instagram, 181));
}

}  // namespace
}  // namespace vistaloom
