// SPDX-License-Identifier: GPL-2.0-or-later
#include "shot_time.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QTime>
#include <QTimeZone>

#include <chrono>

namespace vistaloom {
namespace {

// Finds when a shot was taken. shot_time uses the EXIF time if given, then one that
// time_in_file_name reads from the name, and last the file's modification time. time_in_file_name
// tries the places where a number starts and leaves the parsing to time_at. Next to the seconds,
// which put shots in order, the result keeps the clock reading they came from.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_separator(char c) { return c == '-' || c == '_' || c == '.' || c == ' ' || c == ':'; }

// The moment whose digits start at `at`, when one stands there whole.
std::optional<ShootingTime> time_at(std::string_view name, std::size_t at) {
    int fields[6] = {};
    std::size_t i = at;
    for (int field = 0; field < 6; ++field) {
        const std::size_t digits = field == 0 ? 4 : 2;
        // At most one separator is passed over; a second one fails the digit test below. In
        // 20260801_101500 just the "_" before the hour is skipped.
        if (field > 0 && i < name.size() && is_separator(name[i])) {
            // The time of day stands apart from the day by any separator,
            // the day's own parts only by "-", "_" or ".".
            if (field < 3 && (name[i] == ' ' || name[i] == ':')) return {};
            ++i;
        }
        if (i + digits > name.size()) return {};
        int value = 0;
        for (std::size_t d = 0; d < digits; ++d, ++i) {
            if (!is_digit(name[i])) return {};
            value = value * 10 + (name[i] - '0');
        }
        fields[field] = value;
    }
    const auto [year, month, day, hour, minute, second] = fields;
    if (year < 1970 || year > 2099 || hour > 23 || minute > 59 || second > 59) return {};
    // The calendar check turns down days such as 30 February, as well as a month 0 or 13.
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                           std::chrono::day(unsigned(day))};
    if (!date.ok()) return {};
    // The empty offset makes seconds_since_epoch read this as local time. Digits after the
    // seconds, such as milliseconds, are ignored.
    return ShootingTime{{year, month, day}, hour, minute, second, {}};
}

}  // namespace

std::int64_t seconds_since_epoch(const ShootingTime& time) {
    const QDate date(time.date.year, time.date.month, time.date.day);
    const QTime clock(time.hour, time.minute, time.second);
    if (time.utc_offset_minutes) {
        // QTimeZone takes its offset in seconds: 120 minutes become 7200, and 12:00 there is 10:00
        // UTC.
        return QDateTime(date, clock, QTimeZone(*time.utc_offset_minutes * 60))
            .toSecsSinceEpoch();
    }
    return QDateTime(date, clock, Qt::LocalTime).toSecsSinceEpoch();
}

std::optional<ShootingTime> time_in_file_name(std::string_view name) {
    // 14 digits are the shortest form, four for the year and two for each of the other five
    // fields.
    for (std::size_t at = 0; at + 14 <= name.size(); ++at) {
        // Only where a number starts, so digits inside a longer one are not taken.
        if (!is_digit(name[at]) || (at > 0 && is_digit(name[at - 1]))) continue;
        // A failed place does not end the search: in IMG_1234_20260801_101500 the year 1234 is
        // refused, and the next number gives the time.
        if (const std::optional<ShootingTime> time = time_at(name, at)) return time;
    }
    return {};
}

ShotTime shot_time(const std::filesystem::path& path, const std::optional<ShootingTime>& exif) {
    if (exif) return {seconds_since_epoch(*exif), ShotTimeSource::exif, *exif};
    if (const std::optional<ShootingTime> time = time_in_file_name(path.filename().string()))
        return {seconds_since_epoch(*time), ShotTimeSource::file_name, *time};
    const QDateTime written = QFileInfo(QString::fromStdString(path.string())).lastModified();
    // Without a valid modification time the shot falls back to 1970, so it still has a place in
    // the order.
    const QDateTime local = written.isValid() ? written.toLocalTime() : QDateTime::fromSecsSinceEpoch(0);
    const QDate day = local.date();
    const QTime clock = local.time();
    // The offset goes along with the clock, so both name the same moment even in an hour that the
    // end of summer time repeats.
    return {local.toSecsSinceEpoch(), ShotTimeSource::file_time,
            ShootingTime{{day.year(), day.month(), day.day()}, clock.hour(), clock.minute(), clock.second(),
                         local.offsetFromUtc() / 60}};
}

}  // namespace vistaloom
