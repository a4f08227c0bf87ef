// SPDX-License-Identifier: GPL-2.0-or-later
// The day a photo was taken, from the EXIF block of every format that keeps
// one; fixtures are made here: real image files with a block put in.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <optional>
#include <string>

#include <vistaloom/shooting_date.h>
#include "image_decoder.h"
#include "support/exif_files.h"
#include "support/heif_files.h"
#include "support/test_images.h"

namespace vistaloom {
namespace {

using namespace test_support;

const QImage kPicture = photo_like_qimage(24, 16);

QByteArray encoded(const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(80);
    if (!writer.write(kPicture)) throw std::runtime_error("cannot write the " + std::string(format));
    return bytes;
}

std::optional<ShootingDate> date_in(const QByteArray& file) {
    return read_shooting_date(
        std::span(reinterpret_cast<const std::uint8_t*>(file.constData()), static_cast<std::size_t>(file.size())));
}

QByteArray heif_with(HeifCodec codec, const QByteArray& exif) {
    return encode_heif(heif_picture(kPicture), {codec, 1, false, 50, exif});
}

constexpr std::optional<ShootingDate> kNone;

struct DateCase {
    const char* what;
    QByteArray file;
    std::optional<ShootingDate> date;
};

TEST(ShootingDate, ReadFromEveryFormatThatKeepsExif) {
    const QByteArray jpeg = encoded("jpeg");
    const DateCase cases[] = {
        {"JPEG", jpeg_with_exif(jpeg, exif_date_block("2023:04:01 10:20:30")), ShootingDate{2023, 4, 1}},
        {"JPEG, big-endian", jpeg_with_exif(jpeg, exif_date_block("2019:12:31 23:59:59", false)),
         ShootingDate{2019, 12, 31}},
        {"TIFF", tiff_with_exif_date(encoded("tiff"), "2020:02:29 12:00:00"), ShootingDate{2020, 2, 29}},
        {"WebP", webp_with_exif(encoded("webp"), kPicture.size(), exif_date_block("2021:07:04 09:00:00")),
         ShootingDate{2021, 7, 4}},
        {"HEIC", heif_with(HeifCodec::hevc, exif_date_block("2022:11:03 08:15:00")), ShootingDate{2022, 11, 3}},
        {"AVIF", heif_with(HeifCodec::av1, exif_date_block("2024:01:09 18:30:00", false)),
         ShootingDate{2024, 1, 9}},
    };
    ImageFiles files;
    for (const DateCase& c : cases) {
        EXPECT_EQ(date_in(c.file), c.date) << c.what;
        // The files are real images, still read as such with the block in.
        const std::string path = files.write(QString("photo-") + c.what, c.file);
        EXPECT_EQ(decode_error(path), "") << c.what;
        EXPECT_EQ(read_shooting_date(path), c.date) << c.what << " from its path";
    }
}

TEST(ShootingDate, NoneWithoutADate) {
    const QByteArray jpeg = encoded("jpeg");
    const DateCase cases[] = {
        {"JPEG without EXIF", jpeg, kNone},
        {"EXIF with only an orientation", with_orientation_tag(jpeg, 6), kNone},
        {"PNG", encoded("png"), kNone},
        {"WebP without EXIF", encoded("webp"), kNone},
        {"HEIC without EXIF", heif_with(HeifCodec::hevc, {}), kNone},
        {"empty file", {}, kNone},
    };
    for (const DateCase& c : cases) EXPECT_EQ(date_in(c.file), c.date) << c.what;
    EXPECT_EQ(read_shooting_date(ImageFiles().path("missing.jpg")), kNone);
}

TEST(ShootingDate, MalformedDatesAndBlocksGiveNone) {
    const QByteArray jpeg = encoded("jpeg");
    const auto in_jpeg = [&](const char* date) { return jpeg_with_exif(jpeg, exif_date_block(date)); };
    QByteArray cut_block = exif_date_block("2023:04:01 10:20:30");
    cut_block.chop(12);  // the date's text runs past the block's end
    QByteArray far_pointer = exif_date_block("2023:04:01 10:20:30");
    far_pointer[21] = '\xFF';  // the Exif directory's offset points far beyond the block
    QByteArray long_segment = in_jpeg("2023:04:01 10:20:30");
    long_segment[4] = '\x7F';  // the APP1 segment claims more bytes than the file holds
    QByteArray long_chunk = webp_with_exif(encoded("webp"), kPicture.size(), exif_date_block("2021:07:04 09:00:00"));
    long_chunk[long_chunk.indexOf("EXIF") + 7] = '\x7F';
    const DateCase cases[] = {
        {"a camera without a clock", in_jpeg("0000:00:00 00:00:00"), kNone},
        {"blank", in_jpeg("    :  :     :  :  "), kNone},
        {"no 29 February that year", in_jpeg("2023:02:29 10:00:00"), kNone},
        {"month 13", in_jpeg("2023:13:01 10:00:00"), kNone},
        {"day 0", in_jpeg("2023:04:00 10:00:00"), kNone},
        {"digits missing", in_jpeg("2023:4:1 10:00:00"), kNone},
        {"not digits", in_jpeg("2O23:04:01 10:00:00"), kNone},
        {"cut short", in_jpeg("2023:04"), kNone},
        {"text after the day", in_jpeg("2023:04:01T10:00:00"), kNone},
        {"text past the block", jpeg_with_exif(jpeg, cut_block), kNone},
        {"directory past the block", jpeg_with_exif(jpeg, far_pointer), kNone},
        {"segment past the file", long_segment, kNone},
        {"chunk past the file", long_chunk, kNone},
        {"a JPEG start and nothing else", QByteArray("\xFF\xD8\xFF", 3), kNone},
        {"a TIFF header and nothing else", QByteArray("II*\0", 4), kNone},
        {"in HEIC, no 31 April", heif_with(HeifCodec::hevc, exif_date_block("2022:04:31 08:15:00")), kNone},
    };
    for (const DateCase& c : cases) EXPECT_EQ(date_in(c.file), c.date) << c.what;
    // Dashes for colons, as some programs write it, still name the day.
    EXPECT_EQ(date_in(in_jpeg("2023-04-01 10:20:30")), (ShootingDate{2023, 4, 1}));
}

TEST(ShootingDate, StampedAsJapaneseDatesAreWritten) {
    EXPECT_EQ(date_stamp_text({2023, 4, 1}), "2023年4月1日");
    EXPECT_EQ(date_stamp_text({1999, 12, 31}), "1999年12月31日");
}

// A title card's subtitle: the first and the last day, in any order given,
// the end leaving out the year and month it shares with the start.
TEST(ShootingDays, FromTheFirstDayToTheLast) {
    struct Case {
        const char* what;
        std::vector<ShootingDate> dates;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"one day", {{2026, 8, 3}}, "2026年8月3日"},
        {"one day, several photos", {{2026, 8, 3}, {2026, 8, 3}}, "2026年8月3日"},
        {"one month", {{2026, 8, 5}, {2026, 8, 3}, {2026, 8, 7}}, "2026年8月3日〜7日"},
        {"two months", {{2026, 9, 2}, {2026, 8, 3}, {2026, 8, 20}}, "2026年8月3日〜9月2日"},
        {"across a year", {{2026, 1, 2}, {2025, 12, 30}}, "2025年12月30日〜2026年1月2日"},
        {"the same day of two years", {{2025, 8, 3}, {2026, 8, 3}}, "2025年8月3日〜2026年8月3日"},
        {"no photo with a date", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shooting_days_text(c.dates), c.text) << c.what;
    }
}

}  // namespace
}  // namespace vistaloom
