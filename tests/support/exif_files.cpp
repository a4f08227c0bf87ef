// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/exif_files.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace vistaloom::test_support {
namespace {

constexpr std::uint16_t kExifIfdPointer = 0x8769;
constexpr std::uint16_t kDateTimeOriginal = 0x9003;
constexpr std::uint16_t kAscii = 2;
constexpr std::uint16_t kLong = 4;
constexpr int kEntrySize = 12;

// Numbers into or out of TIFF-structured bytes in their byte order.
class TiffBytes {
public:
    TiffBytes(QByteArray& bytes, bool little_endian) : bytes_(bytes), little_endian_(little_endian) {}

    void u16(std::uint32_t value) { put(value, 2); }
    void u32(std::uint32_t value) { put(value, 4); }
    std::uint32_t u16_at(qsizetype at) const { return get(at, 2); }
    std::uint32_t u32_at(qsizetype at) const { return get(at, 4); }
    void set_u32_at(qsizetype at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes_[at + i] = char(value >> shift(i, 4) & 0xFF);
    }

private:
    int shift(int i, int size) const { return 8 * (little_endian_ ? i : size - 1 - i); }
    void put(std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes_.append(char(value >> shift(i, size) & 0xFF));
    }
    std::uint32_t get(qsizetype at, int size) const {
        if (at + size > bytes_.size()) throw std::runtime_error("a TIFF cut short");
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) value |= std::uint32_t(std::uint8_t(bytes_[at + i])) << shift(i, size);
        return value;
    }

    QByteArray& bytes_;
    bool little_endian_;
};

// Appends the Exif directory (one entry: DateTimeOriginal) and its text.
void append_exif_directory(QByteArray& block, bool little_endian, std::string_view date) {
    TiffBytes tiff(block, little_endian);
    const auto directory = static_cast<std::uint32_t>(block.size());
    const QByteArray text = QByteArray(date.data(), static_cast<qsizetype>(date.size())) + '\0';
    tiff.u16(1);
    tiff.u16(kDateTimeOriginal);
    tiff.u16(kAscii);
    tiff.u32(static_cast<std::uint32_t>(text.size()));
    const bool in_entry = text.size() <= 4;
    if (in_entry) {
        block.append(text.leftJustified(4, '\0'));
    } else {
        tiff.u32(directory + 2 + kEntrySize + 4);  // right after this directory
    }
    tiff.u32(0);  // no next directory
    if (!in_entry) block.append(text);
}

}  // namespace

QByteArray exif_date_block(std::string_view date, bool little_endian) {
    QByteArray block(little_endian ? "II" : "MM");
    TiffBytes tiff(block, little_endian);
    tiff.u16(42);
    tiff.u32(8);  // the first directory follows the header
    tiff.u16(1);  // one entry: where the Exif directory is
    tiff.u16(kExifIfdPointer);
    tiff.u16(kLong);
    tiff.u32(1);
    tiff.u32(8 + 2 + kEntrySize + 4);
    tiff.u32(0);
    append_exif_directory(block, little_endian, date);
    return block;
}

QByteArray camera_exif_block(std::string_view date, std::string_view offset, std::string_view make) {
    constexpr std::uint16_t kMake = 0x010F, kOffsetTimeOriginal = 0x9011;
    struct Entry {
        std::uint16_t tag;
        std::string_view text;
    };
    QByteArray block("II");
    TiffBytes tiff(block, true);
    tiff.u16(42);
    tiff.u32(8);
    // Each directory: its entries, then their texts right after it.
    const auto directory = [&](const std::vector<Entry>& entries, bool points_on) {
        const auto start = static_cast<std::uint32_t>(block.size());
        const std::uint32_t count = static_cast<std::uint32_t>(entries.size()) + (points_on ? 1 : 0);
        std::uint32_t text_at = start + 2 + count * kEntrySize + 4;
        tiff.u16(count);
        QByteArray texts;
        for (const Entry& entry : entries) {
            const QByteArray text = QByteArray(entry.text.data(), qsizetype(entry.text.size())) + '\0';
            tiff.u16(entry.tag);
            tiff.u16(kAscii);
            tiff.u32(static_cast<std::uint32_t>(text.size()));
            if (text.size() <= 4) {
                block.append(text.leftJustified(4, '\0'));
            } else {
                tiff.u32(text_at + static_cast<std::uint32_t>(texts.size()));
                texts.append(text);
            }
        }
        if (points_on) {
            tiff.u16(kExifIfdPointer);
            tiff.u16(kLong);
            tiff.u32(1);
            tiff.u32(text_at + static_cast<std::uint32_t>(texts.size()));  // the Exif directory, after the texts
        }
        tiff.u32(0);
        block.append(texts);
    };
    std::vector<Entry> first, exif;
    if (!make.empty()) first.push_back({kMake, make});
    if (!date.empty()) exif.push_back({kDateTimeOriginal, date});
    if (!offset.empty()) exif.push_back({kOffsetTimeOriginal, offset});
    directory(first, true);
    directory(exif, false);
    return block;
}

QByteArray jpeg_with_exif(QByteArray jpeg, const QByteArray& block) {
    const QByteArray payload = QByteArray("Exif\0\0", 6) + block;
    const auto length = static_cast<int>(payload.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(payload);
    return jpeg.insert(2, segment);
}

QByteArray webp_with_exif(const QByteArray& webp, QSize size, const QByteArray& block) {
    if (!webp.startsWith("RIFF") || webp.mid(8, 4) != "WEBP" || webp.mid(12, 4) == "VP8X") {
        throw std::runtime_error("not a simple WebP file");
    }
    const auto le24 = [](QByteArray& out, int value) {
        for (int i = 0; i < 3; ++i) out.append(char(value >> (8 * i) & 0xFF));
    };
    const auto le32 = [](QByteArray& out, qsizetype value) {
        for (int i = 0; i < 4; ++i) out.append(char(value >> (8 * i) & 0xFF));
    };
    QByteArray body("WEBP");
    body.append("VP8X");
    le32(body, 10);
    body.append(char(0x08));  // the EXIF flag
    body.append(QByteArray(3, '\0'));
    le24(body, size.width() - 1);
    le24(body, size.height() - 1);
    body.append(webp.mid(12));  // the picture's chunks
    body.append("EXIF");
    le32(body, block.size());
    body.append(block);
    if (block.size() % 2) body.append('\0');
    QByteArray file("RIFF");
    le32(file, body.size());
    return file + body;
}

QByteArray tiff_with_exif_date(const QByteArray& tiff, std::string_view date) {
    QByteArray out = tiff;
    const bool little_endian = tiff.startsWith("II");
    TiffBytes bytes(out, little_endian);
    // A copy of the first directory at the end, one entry longer; the
    // values its entries point to stay where they are.
    const std::uint32_t first = bytes.u32_at(4);
    const std::uint32_t count = bytes.u16_at(first);
    const QByteArray entries = tiff.mid(first + 2, count * kEntrySize);
    if (out.size() % 2) out.append('\0');  // directories start on a word
    const auto directory = static_cast<std::uint32_t>(out.size());
    bytes.u16(count + 1);
    out.append(entries);  // their tags are all below the pointer's: the order stays ascending
    bytes.u16(kExifIfdPointer);
    bytes.u16(kLong);
    bytes.u32(1);
    bytes.u32(directory + 2 + (count + 1) * kEntrySize + 4);
    bytes.u32(bytes.u32_at(first + 2 + count * kEntrySize));  // the same next directory
    append_exif_directory(out, little_endian, date);
    bytes.set_u32_at(4, directory);
    return out;
}

}  // namespace vistaloom::test_support
