// SPDX-License-Identifier: GPL-2.0-or-later
#include "exif_tags.h"

#include <exception>
#include <limits>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include "exiv2_access.h"

namespace vistaloom {
namespace {

// A key exiv2 does not know (it knows OffsetTimeOriginal only in the Exif
// directory) names no tag of the block.
std::optional<Exiv2::ExifData::const_iterator> find(const Exiv2::ExifData& tags, const char* key) {
    try {
        const auto tag = tags.findKey(Exiv2::ExifKey(key));
        if (tag != tags.end()) return tag;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::optional<std::string> text_of(const Exiv2::ExifData& tags, ExifKeys keys) {
    for (const char* key : keys) {
        const std::optional<Exiv2::ExifData::const_iterator> found = find(tags, key);
        if (!found) continue;
        const auto& tag = *found;
        // As the first directory found it: a tag of another type is no text.
        if (tag->typeId() != Exiv2::asciiString || tag->size() == 0) return std::nullopt;
        std::string text(tag->size(), '\0');
        tag->copy(reinterpret_cast<Exiv2::byte*>(text.data()), Exiv2::invalidByteOrder);
        return text.substr(0, text.find('\0'));
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::optional<std::string>> exif_texts(std::span<const std::uint8_t> block,
                                                   std::initializer_list<ExifKeys> tags) {
    std::vector<std::optional<std::string>> texts(tags.size());
    if (block.empty() || block.size() > std::numeric_limits<std::uint32_t>::max()) return texts;
    const auto lock = exiv2_access();
    try {
        Exiv2::ExifData decoded;
        Exiv2::ExifParser::decode(decoded, block.data(), static_cast<std::uint32_t>(block.size()));
        std::size_t i = 0;
        for (const ExifKeys keys : tags) texts[i++] = text_of(decoded, keys);
    } catch (const std::exception&) {
        return std::vector<std::optional<std::string>>(tags.size());
    }
    return texts;
}

std::optional<std::string> exif_text(std::span<const std::uint8_t> block, ExifKeys keys) {
    return exif_texts(block, {keys}).front();
}

}  // namespace vistaloom
