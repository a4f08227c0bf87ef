// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/shooting_date.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <tuple>
#include <vector>

#include <vistaloom/engine_error.h>
#include "exif_block.h"
#include "exif_tags.h"
#include "file_bytes.h"

namespace vistaloom {
namespace {

using Bytes = std::span<const std::uint8_t>;

// The day of "YYYY:MM:DD HH:MM:SS" (dashes or slashes taken as colons too),
// when it is a real one.
std::optional<ShootingDate> parse_date(std::string_view text) {
    if (text.size() < 10 || (text.size() > 10 && text[10] != ' ')) return {};
    const auto number = [&](std::size_t from, std::size_t length) -> std::optional<int> {
        int value = 0;
        for (std::size_t i = from; i < from + length; ++i) {
            if (text[i] < '0' || text[i] > '9') return {};
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const auto separator = [&](std::size_t at) { return text[at] == ':' || text[at] == '-' || text[at] == '/'; };
    const std::optional<int> year = number(0, 4), month = number(5, 2), day = number(8, 2);
    if (!year || !month || !day || !separator(4) || !separator(7) || *year == 0) return {};
    const std::chrono::year_month_day date{std::chrono::year(*year),
                                           std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    if (!date.ok()) return {};
    return ShootingDate{*year, *month, *day};
}

// DateTimeOriginal in the Exif directory that the first directory points
// to, or, as some writers put it, in the first directory itself.
constexpr std::initializer_list<const char*> kDateTimeOriginal = {"Exif.Photo.DateTimeOriginal",
                                                                  "Exif.Image.DateTimeOriginal"};

// Read by exiv2, as the moving photos' metadata is.
std::optional<ShootingDate> date_time_original(Bytes block) {
    const std::optional<std::string> text = exif_text(block, kDateTimeOriginal);
    return text ? parse_date(*text) : std::nullopt;
}

// Two digits at `at`, when both are digits.
std::optional<int> two_digits(std::string_view text, std::size_t at) {
    if (at + 2 > text.size() || text[at] < '0' || text[at] > '9' || text[at + 1] < '0' || text[at + 1] > '9')
        return {};
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// "+HH:MM" or "-HH:MM" in minutes east of UTC.
std::optional<int> parse_offset(std::string_view text) {
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':') return {};
    const std::optional<int> hours = two_digits(text, 1), minutes = two_digits(text, 4);
    if (!hours || !minutes || *hours > 14 || *minutes > 59) return {};
    return (text[0] == '-' ? -1 : 1) * (*hours * 60 + *minutes);
}

// The time of day of "YYYY:MM:DD HH:MM:SS" after its day.
std::optional<ShootingTime> parse_time(std::string_view text, const ShootingDate& date) {
    if (text.size() < 19 || text[13] != ':' || text[16] != ':') return {};
    const std::optional<int> hour = two_digits(text, 11), minute = two_digits(text, 14),
                             second = two_digits(text, 17);
    if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59) return {};
    return ShootingTime{date, *hour, *minute, *second, {}};
}

}  // namespace

std::optional<ShootingDate> read_shooting_date(std::span<const std::uint8_t> file) {
    const ExifBlock exif(file);
    if (exif.bytes().empty()) return {};
    return date_time_original(exif.bytes());
}

ShotExif read_shot_exif(std::span<const std::uint8_t> file) {
    const ExifBlock exif(file);
    if (exif.bytes().empty()) return {};
    const std::vector<std::optional<std::string>> texts =
        exif_texts(exif.bytes(), {kDateTimeOriginal,
                                  {"Exif.Photo.OffsetTimeOriginal", "Exif.Image.OffsetTimeOriginal"},
                                  {"Exif.Image.Make"},
                                  {"Exif.Image.Model"}});
    const auto& [date_time, offset, make, model] = std::tie(texts[0], texts[1], texts[2], texts[3]);
    ShotExif shot;
    if (const std::optional<ShootingDate> date = date_time ? parse_date(*date_time) : std::nullopt) {
        shot.time = parse_time(*date_time, *date);
        if (shot.time && offset) shot.time->utc_offset_minutes = parse_offset(*offset);
    }
    const auto written = [](const std::optional<std::string>& text) {
        return text && text->find_first_not_of(' ') != std::string::npos;
    };
    shot.names_camera = written(make) || written(model);
    return shot;
}

std::optional<ShootingDate> read_shooting_date(const std::string& path) {
    try {
        // Mapped rather than read: the EXIF block of a WebP or TIFF file may
        // come after all its pixels.
        const FileBytes file(path);
        return read_shooting_date(file.bytes());
    } catch (const EngineError&) {
        return {};  // the image's own decoding reports the file's errors
    }
}

std::string date_stamp_text(const ShootingDate& date) {
    return std::to_string(date.year) + "年" + std::to_string(date.month) + "月" + std::to_string(date.day) +
           "日";
}

std::optional<std::string> shooting_days_text(std::span<const ShootingDate> dates) {
    if (dates.empty()) return std::nullopt;
    const auto earlier = [](const ShootingDate& a, const ShootingDate& b) {
        return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
    };
    const auto [first, last] = std::minmax_element(dates.begin(), dates.end(), earlier);
    std::string text = date_stamp_text(*first);
    if (*first == *last) return text;
    // The end leaves out what it shares with the start.
    text += "〜";
    if (last->year != first->year) return text + date_stamp_text(*last);
    if (last->month != first->month) text += std::to_string(last->month) + "月";
    return text + std::to_string(last->day) + "日";
}

}  // namespace vistaloom
