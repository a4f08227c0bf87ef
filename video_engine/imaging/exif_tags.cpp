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

std::optional<std::string> exif_text(std::span<const std::uint8_t> block, std::initializer_list<const char*> keys) {
    if (block.empty() || block.size() > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    const auto lock = exiv2_access();
    try {
        Exiv2::ExifData tags;
        Exiv2::ExifParser::decode(tags, block.data(), static_cast<std::uint32_t>(block.size()));
        for (const char* key : keys) {
            const auto tag = tags.findKey(Exiv2::ExifKey(key));
            if (tag == tags.end()) continue;
            // As the first directory found it: a tag of another type is no text.
            if (tag->typeId() != Exiv2::asciiString || tag->size() == 0) return std::nullopt;
            std::string text(tag->size(), '\0');
            tag->copy(reinterpret_cast<Exiv2::byte*>(text.data()), Exiv2::invalidByteOrder);
            return text.substr(0, text.find('\0'));
        }
        return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace vistaloom
