// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vistaloom {

// One kind of image file the engine reads. The decoder tells formats apart
// by their bytes, never by the name; the extensions and media types are for
// the places that pick files by name: the window's file dialog and drops,
// and the desktop entry.
struct ImageFormat {
    std::string_view name;                       // as people name it: "PNG", "HEIC"
    std::array<std::string_view, 2> extensions;  // lower case, no dot; the second may be empty
    std::array<std::string_view, 2> mime_types;  // the second may be empty
};

// Every image format the engine reads, in the order the program lists them.
inline constexpr std::array<ImageFormat, 7> IMAGE_FORMATS = {{
    {"PNG", {"png", ""}, {"image/png", ""}},
    {"JPEG", {"jpg", "jpeg"}, {"image/jpeg", ""}},
    {"BMP", {"bmp", ""}, {"image/bmp", ""}},
    {"WebP", {"webp", ""}, {"image/webp", ""}},
    {"TIFF", {"tiff", "tif"}, {"image/tiff", ""}},
    {"HEIC", {"heic", "heif"}, {"image/heic", "image/heif"}},
    {"AVIF", {"avif", ""}, {"image/avif", ""}},
}};

// Whether the file name at the end of `path` ends in ".{extension}" of one
// of `formats`, in any case.
template <std::size_t N>
constexpr bool has_extension_of(std::string_view path, const std::array<ImageFormat, N>& formats) {
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view suffix = name.substr(dot + 1);
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (const ImageFormat& format : formats) {
        for (const std::string_view extension : format.extensions) {
            if (extension.empty() || extension.size() != suffix.size()) continue;
            bool same = true;
            for (std::size_t i = 0; i < suffix.size() && same; ++i) same = lower(suffix[i]) == extension[i];
            if (same) return true;
        }
    }
    return false;
}

// Whether the file name at the end of `path` ends in ".{extension}" of one
// of IMAGE_FORMATS, in any case.
constexpr bool has_image_extension(std::string_view path) {
    return has_extension_of(path, IMAGE_FORMATS);
}

// The formats' names in a sentence: "PNG, JPEG, ... or AVIF" with ", " and
// " or ", "PNG・JPEG・...・AVIF" with "・" twice.
inline std::string image_format_names(std::string_view separator, std::string_view last_separator) {
    std::string names;
    for (std::size_t i = 0; i < IMAGE_FORMATS.size(); ++i) {
        if (i > 0) names += i + 1 == IMAGE_FORMATS.size() ? last_separator : separator;
        names += IMAGE_FORMATS[i].name;
    }
    return names;
}

}  // namespace vistaloom
