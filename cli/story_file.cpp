// SPDX-License-Identifier: GPL-2.0-or-later
#include "story_file.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include <vistaloom/caption_text.h>
#include <vistaloom/clip_types.h>
#include "arguments.h"

namespace vistaloom::cli {
namespace {

bool is_blank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

// The caption with each "\n" (backslash, n) made a line break.
std::string caption_text(std::string_view typed) {
    std::string caption;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (typed[i] == '\\' && i + 1 < typed.size() && typed[i + 1] == 'n') {
            caption += '\n';
            ++i;
        } else {
            caption += typed[i];
        }
    }
    return caption;
}

// One slide line, without its line ending. Returns the problem, or none.
std::optional<std::string> read_slide(std::string_view line, const std::filesystem::path& folder,
                                      Slide& slide) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    // A fourth field "still" keeps a moving photo still.
    const bool keep_still = fields.size() == 4 && fields[3] == "still";
    if (keep_still) fields.pop_back();
    if (fields.size() > 3) {
        return "more than three fields; PATH, SECONDS and CAPTION are separated by tabs, "
               "and a caption holds none";
    }
    slide.keep_still = keep_still;
    if (fields[0].empty()) return "no photo path before the first tab";
    slide.path = (folder / std::filesystem::path(std::string(fields[0]))).string();

    const std::string_view seconds = fields.size() > 1 ? trimmed(fields[1]) : std::string_view();
    if (!seconds.empty() && is_clip_path(slide.path)) {
        // A clip's seconds are how much of it plays, from its start.
        slide.seconds = parse_clip_seconds(seconds);
        if (!slide.seconds) {
            return "seconds of a clip must be a number over 0 up to 60, not \"" + std::string(seconds) + "\"";
        }
    } else if (!seconds.empty()) {
        slide.seconds = parse_seconds(seconds);
        if (!slide.seconds) {
            return "seconds must be a number from 1 to 15, not \"" + std::string(seconds) + "\"";
        }
    }
    if (fields.size() > 2) slide.caption = caption_text(fields[2]);
    // Counted as the caption will be set: line breaks as one, control
    // characters and the spaces around it left out.
    if (caption_too_long(slide.caption)) {
        return "the caption has " + std::to_string(caption_length(slide.caption)) +
               " characters, more than " + std::to_string(MAX_CAPTION_CHARACTERS);
    }
    return std::nullopt;
}

}  // namespace

std::vector<Slide> parse_story(std::string_view text, const std::string& name,
                               const std::filesystem::path& folder) {
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());

    std::vector<Slide> slides;
    std::size_t line_number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++line_number;
        if (line.ends_with('\r')) line.remove_suffix(1);

        const auto bad_line = [&](const std::string& problem) {
            return UsageError(name + ":" + std::to_string(line_number) + ": " + problem);
        };
        if (!is_utf8(line)) throw bad_line("not UTF-8 text");
        if (is_blank(line) || line.starts_with('#')) continue;
        if (slides.size() == MAX_SLIDES) {
            throw bad_line("more than " + std::to_string(MAX_SLIDES) + " slides");
        }
        Slide slide;
        if (const auto problem = read_slide(line, folder, slide)) throw bad_line(*problem);
        slides.push_back(std::move(slide));
    }
    if (slides.empty()) throw UsageError(name + ": no slides");
    return slides;
}

std::vector<Slide> read_story_file(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) throw std::runtime_error(path + ": the file does not exist");
    if (std::filesystem::is_directory(status)) throw std::runtime_error(path + ": is a folder, not a story");
    // Not only regular files: a story may come from a pipe, as <(...) gives.
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    if (!in.is_open() || in.bad()) throw std::runtime_error(path + ": the story cannot be read");
    return parse_story(text, path, std::filesystem::path(path).parent_path());
}

}  // namespace vistaloom::cli
