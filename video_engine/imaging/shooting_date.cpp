// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/shooting_date.h>

#include <QFile>
#include <QString>

#include <chrono>
#include <string_view>

#include "exif_block.h"

namespace vistaloom {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint16_t kExifIfdPointer = 0x8769;
constexpr std::uint16_t kDateTimeOriginal = 0x9003;
constexpr std::uint16_t kOffsetTimeOriginal = 0x9011;
constexpr std::uint16_t kMake = 0x010F;
constexpr std::uint16_t kModel = 0x0110;
constexpr std::uint16_t kAsciiType = 2;
constexpr std::size_t kEntrySize = 12;

// TIFF-structured data read in its own byte order, every read checked
// against the block's end.
class TiffReader {
public:
    explicit TiffReader(Bytes block) : block_(block), big_endian_(block[0] == 'M') {}

    std::optional<std::uint32_t> u16(std::size_t at) const { return number(at, 2); }
    std::optional<std::uint32_t> u32(std::size_t at) const { return number(at, 4); }

    // Where the entry of the directory at `directory` with `tag` starts.
    std::optional<std::size_t> find(std::size_t directory, std::uint16_t tag) const {
        const std::optional<std::uint32_t> count = u16(directory);
        if (!count) return {};
        for (std::size_t i = 0; i < *count; ++i) {
            const std::size_t entry = directory + 2 + i * kEntrySize;
            const std::optional<std::uint32_t> entry_tag = u16(entry);
            if (!entry_tag) return {};
            if (*entry_tag == tag) return entry;
        }
        return {};
    }

    // An ASCII entry's text, up to its first NUL.
    std::optional<std::string_view> ascii(std::size_t entry) const {
        const std::optional<std::uint32_t> type = u16(entry + 2), count = u32(entry + 4);
        if (type != kAsciiType || !count) return {};
        // Four bytes or fewer stand in the entry itself, longer ones elsewhere.
        std::size_t at = entry + 8;
        if (*count > 4) {
            const std::optional<std::uint32_t> offset = u32(entry + 8);
            if (!offset) return {};
            at = *offset;
        }
        if (at > block_.size() || *count > block_.size() - at) return {};
        const std::string_view text(reinterpret_cast<const char*>(block_.data() + at), *count);
        return text.substr(0, text.find('\0'));
    }

private:
    std::optional<std::uint32_t> number(std::size_t at, std::size_t bytes) const {
        if (at > block_.size() || bytes > block_.size() - at) return {};
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            const std::uint32_t byte = block_[at + (big_endian_ ? i : bytes - 1 - i)];
            value = value << 8 | byte;
        }
        return value;
    }

    Bytes block_;
    bool big_endian_;
};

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

// The text of the ASCII entry `tag` in the Exif directory that the first
// directory points to, or, as some writers put it, in the first directory
// itself.
std::optional<std::string_view> exif_text(Bytes block, std::uint16_t tag) {
    const TiffReader tiff(block);
    const std::optional<std::uint32_t> first = tiff.u32(4);
    if (!first) return {};
    std::optional<std::size_t> entry;
    if (const std::optional<std::size_t> pointer = tiff.find(*first, kExifIfdPointer)) {
        if (const std::optional<std::uint32_t> exif = tiff.u32(*pointer + 8)) {
            entry = tiff.find(*exif, tag);
        }
    }
    if (!entry) entry = tiff.find(*first, tag);
    if (!entry) return {};
    return tiff.ascii(*entry);
}

std::optional<ShootingDate> date_time_original(Bytes block) {
    const std::optional<std::string_view> text = exif_text(block, kDateTimeOriginal);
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

std::optional<ShootingTime> read_shooting_time(std::span<const std::uint8_t> file) {
    const ExifBlock exif(file);
    if (exif.bytes().empty()) return {};
    const std::optional<std::string_view> text = exif_text(exif.bytes(), kDateTimeOriginal);
    if (!text) return {};
    const std::optional<ShootingDate> date = parse_date(*text);
    if (!date) return {};
    std::optional<ShootingTime> time = parse_time(*text, *date);
    if (time) {
        if (const std::optional<std::string_view> offset = exif_text(exif.bytes(), kOffsetTimeOriginal)) {
            time->utc_offset_minutes = parse_offset(*offset);
        }
    }
    return time;
}

bool names_camera(std::span<const std::uint8_t> file) {
    const ExifBlock exif(file);
    if (exif.bytes().empty()) return false;
    const TiffReader tiff(exif.bytes());
    const std::optional<std::uint32_t> first = tiff.u32(4);
    if (!first) return false;
    for (const std::uint16_t tag : {kMake, kModel}) {
        if (const std::optional<std::size_t> entry = tiff.find(*first, tag)) {
            const std::optional<std::string_view> text = tiff.ascii(*entry);
            if (text && text->find_first_not_of(' ') != std::string_view::npos) return true;
        }
    }
    return false;
}

std::optional<ShootingDate> read_shooting_date(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0) return {};
    // Mapped rather than read: the EXIF block of a WebP or TIFF file may
    // come after all its pixels. The map ends with the QFile.
    if (const uchar* mapped = file.map(0, file.size())) {
        return read_shooting_date({mapped, static_cast<std::size_t>(file.size())});
    }
    const QByteArray bytes = file.readAll();
    return read_shooting_date(
        {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())});
}

std::string date_stamp_text(const ShootingDate& date) {
    return std::to_string(date.year) + "年" + std::to_string(date.month) + "月" + std::to_string(date.day) +
           "日";
}

}  // namespace vistaloom
