// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/project_file.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

#include <vistaloom/caption_text.h>
#include <vistaloom/clip_types.h>
#include "field_text.h"
#include "project_paths.h"
#include "project_settings.h"
#include "slide_fields.h"

namespace vistaloom {
namespace {

// Turns a project's text into a Slideshow and back. parse_project takes the text line by line:
// "#@" lines go to the row of project_settings with their key, slide lines to read_slide, which
// fills a Slide from tab-separated fields. A LineProblem found there gets its name and line number
// in parse_project, which throws it as a ProjectError, so the first problem ends the reading.
// story_text and project_text write the same line format through the same tables. The single-value
// parsers also serve those tables, so a change to one changes what project lines accept.
bool is_blank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

// A problem without its place: read_slide does not know the line number, so parse_project adds it.
// `value` is the offending text alone, for ProjectError.
struct LineProblem {
    ProjectProblem problem;
    std::string reason;
    std::string value;
};

// What is wrong with a slide's trim that its line alone shows: an out point
// not after the in point, or a part longer than a clip plays.
std::optional<LineProblem> trim_problem(const Slide& slide) {
    if (!slide.clip_out) return std::nullopt;
    const double in = slide.clip_in.value_or(0);
    const std::string points = (slide.clip_in ? "in=" + decimal_text(in) + " " : std::string()) + "out=" +
                               decimal_text(*slide.clip_out);
    // An empty part is refused too: in=2 with out=2 fails, and so does out=0 without an in point,
    // which counts as 0.
    if (!(*slide.clip_out > in)) {
        return LineProblem{ProjectProblem::bad_trim,
                           "the clip's out point must come after its in point (" + points + ")", points};
    }
    if (*slide.clip_out - in > MAX_CLIP_SECONDS) {
        return LineProblem{ProjectProblem::bad_trim,
                           "the part of the clip from its in point to its out point is longer than " +
                               decimal_text(MAX_CLIP_SECONDS) + " seconds (" + points + ")",
                           points};
    }
    return std::nullopt;
}

// One slide line, without its line ending. Returns the problem, or none;
// `unknown` gets the keys of the fields it skipped.
std::optional<LineProblem> read_slide(std::string_view line, const ProjectPaths& paths, Slide& slide,
                                      std::vector<std::string>& unknown) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        // On the last field `tab` is npos, and substr cuts the huge count to the line's end. Empty
        // fields are kept because position gives the meaning: "a.jpg", tab, tab, "Hi" gives three
        // fields with empty seconds.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    // After the caption, the slide's own settings (slide_fields.h).
    std::vector<std::string_view> seen;
    // The first three fields are path, seconds and caption; settings start at index 3. They are
    // read first, so a bad setting is reported before a missing path.
    for (std::size_t i = 3; i < fields.size(); ++i) {
        // An empty field (a tab at the line's end) holds nothing to skip.
        if (fields[i].empty()) continue;
        const std::string_view key = fields[i].substr(0, fields[i].find('='));
        switch (read_slide_field(fields[i], seen, slide)) {
        case SlideFieldReading::read: break;
        // A field of a later version, or a caption's tab: skipped, as a
        // setting line of a later version is.
        case SlideFieldReading::unknown: unknown.emplace_back(key); break;
        case SlideFieldReading::repeated:
            return LineProblem{ProjectProblem::repeated_field,
                               "the slide's setting \"" + std::string(key) + "\" is given twice", std::string(key)};
        case SlideFieldReading::refused: {
            // For "zoom=big" the key has 4 characters and the value starts at 5. A field without
            // '=' would start one past its end, where substr throws, so the start is held to the
            // field's size.
            const std::string_view value = fields[i].substr(std::min(key.size() + 1, fields[i].size()));
            return LineProblem{ProjectProblem::bad_setting,
                               "the slide's setting \"" + std::string(key) + "\" does not take \"" +
                                   std::string(value) + "\"",
                               std::string(fields[i])};
        }
        }
    }
    // Asked only after the loop, since a field may stand before the one it needs, as "to" before
    // "from".
    if (const std::optional<SlideLineField> alone = field_missing_its_need(seen)) {
        return LineProblem{ProjectProblem::bad_setting,
                           "the slide's setting \"" + std::string(alone->key) + "\" needs \"" +
                               std::string(alone->needs) + "\" on its line",
                           std::string(alone->key)};
    }
    fields.resize(std::min<std::size_t>(fields.size(), 3));
    // Splitting gives at least one field, so index 0 exists. An empty path must stop here, or
    // joining it to the folder would name the folder itself.
    if (fields[0].empty()) return LineProblem{ProjectProblem::no_path, "no photo path before the first tab", {}};
    slide.path = paths.read(fields[0]);

    const std::string_view seconds = fields.size() > 1 ? trimmed(fields[1]) : std::string_view();
    if (!seconds.empty() && is_clip_path(slide.path)) {
        // A clip's seconds are how much of it plays, from its start.
        slide.seconds = parse_clip_length(seconds);
        if (!slide.seconds) {
            return LineProblem{ProjectProblem::bad_clip_seconds,
                               "seconds of a clip must be a number over 0 up to 60, not \"" +
                                   std::string(seconds) + "\"", std::string(seconds)};
        }
    } else if (!seconds.empty()) {
        slide.seconds = parse_hold_seconds(seconds);
        if (!slide.seconds) {
            return LineProblem{ProjectProblem::bad_seconds,
                               "seconds must be a number from 1 to 15, not \"" + std::string(seconds) + "\"",
                               std::string(seconds)};
        }
    }
    // Needs clip_in and clip_out, which the settings loop above has filled.
    if (const auto problem = trim_problem(slide)) return problem;
    // Unescaped before it is counted, or each written "\n" would count as two characters.
    if (fields.size() > 2) slide.caption = words_of_field(fields[2]);
    // Counted as the caption will be set: line breaks as one, control
    // characters and the spaces around it left out.
    if (caption_too_long(slide.caption)) {
        const std::string length = std::to_string(caption_length(slide.caption));
        return LineProblem{ProjectProblem::caption_too_long,
                           "the caption has " + length + " characters, more than " +
                               std::to_string(MAX_CAPTION_CHARACTERS), length};
    }
    return std::nullopt;
}

}  // namespace

namespace {

// "{name}:{line}: {reason}", or "{name}: {reason}" for line 0.
std::string located(const std::string& name, std::size_t line, const std::string& reason) {
    std::string message = name;
    if (line > 0) message.append(":").append(std::to_string(line));
    return message.append(": ").append(reason);
}

}  // namespace

ProjectError::ProjectError(ProjectProblem problem, const std::string& name, std::size_t line,
                           const std::string& reason, std::string value)
    : std::runtime_error(located(name, line, reason)),
      problem_(problem), line_(line), value_(std::move(value)) {}

// Takes digits with an optional point, and the whole text must be used up: "2.5" passes, "3s" and
// "1e3" stop early and fail, and empty text is an error to from_chars. "inf" and "nan" do get
// through, so a caller has to refuse them by a range or isfinite check.
std::optional<double> parse_plain_decimal(std::string_view text) {
    // from_chars takes a minus sign; a plain decimal has none.
    if (text.starts_with('-')) return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<double> parse_plain_decimal_within(std::string_view text, double least, double most) {
    const std::optional<double> value = parse_plain_decimal(text);
    // Written so that "nan" is refused too.
    if (!value || !(*value >= least && *value <= most)) return std::nullopt;
    return value;
}

std::optional<double> parse_hold_seconds(std::string_view text) {
    return parse_plain_decimal_within(text, MIN_SLIDE_SECONDS, MAX_SLIDE_SECONDS);
}

std::optional<LoudnessSetting> parse_loudness(std::string_view text) {
    if (text == "auto") return LoudnessSetting{};
    if (text == "off") return LoudnessSetting{LoudnessSetting::Choice::off};
    // A loudness is under 0: its minus sign is taken, and it alone.
    if (!text.starts_with('-')) return std::nullopt;
    // parse_plain_decimal refuses a minus sign, so it is cut off here and put back below: "-14" is
    // read as 14 and checked as -14, while "--14" fails.
    const std::optional<double> below = parse_plain_decimal(text.substr(1));
    if (!below || !(-*below >= MIN_LOUDNESS_LUFS && -*below <= MAX_LOUDNESS_LUFS)) return std::nullopt;
    return LoudnessSetting{LoudnessSetting::Choice::target, -*below};
}

std::string loudness_text(const LoudnessSetting& loudness) {
    switch (loudness.choice) {
        case LoudnessSetting::Choice::off: return "off";
        case LoudnessSetting::Choice::target: return decimal_text(loudness.target_lufs);
        case LoudnessSetting::Choice::destination: break;
    }
    return "auto";
}

std::optional<double> parse_card_seconds(std::string_view text) {
    return parse_plain_decimal_within(text, MIN_CARD_SECONDS, MAX_CARD_SECONDS);
}

// 0 is refused but the upper limit is allowed, so parse_plain_decimal_within, which accepts both
// ends, does not fit.
std::optional<double> parse_clip_length(std::string_view text) {
    const std::optional<double> seconds = parse_plain_decimal(text);
    if (!seconds || !(*seconds > 0 && *seconds <= MAX_CLIP_SECONDS)) return std::nullopt;
    return seconds;
}

std::optional<MusicStart> parse_music_start(std::string_view text) {
    if (text == "auto") return MusicStart{true, 0};
    const std::optional<double> seconds = parse_plain_decimal(text);
    // The finite check refuses "inf" and "nan", which parse_plain_decimal lets through; 0 is
    // allowed and no upper limit is checked here.
    if (!seconds || !std::isfinite(*seconds)) return std::nullopt;
    return MusicStart{false, *seconds};
}

// Settings and slides may come in any order. A setting given again replaces its earlier value,
// except that a music line with a path adds a song. `name` only labels errors; `folder` is what
// relative paths are joined to.
Project parse_project(std::string_view text, const std::string& name,
                      const std::filesystem::path& folder) {
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    // Left in place, the mark would hide a '#' at the start of the first line.
    if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());

    const ProjectPaths paths{folder};
    Project project;
    std::vector<Slide>& slides = project.slideshow.slides;
    std::size_t cover_line = 0;
    std::size_t line_number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a line break the rest is dropped whole: npos + 1 wraps to 0, so nothing would be
        // removed and the loop would not end. A final line break adds no empty line.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before any `continue`, so blank and comment lines count too and reported numbers
        // match the file.
        ++line_number;
        if (line.ends_with('\r')) line.remove_suffix(1);

        const auto bad_line = [&](ProjectProblem problem, const std::string& reason, std::string value = {}) {
            return ProjectError(problem, name, line_number, reason, std::move(value));
        };
        if (!is_utf8(line)) throw bad_line(ProjectProblem::not_utf8, "not UTF-8 text");
        // Must come before the test for '#', which would skip these lines as comments.
        if (line.starts_with("#@")) {
            const std::string_view body = trimmed(line.substr(2));
            const std::size_t space = body.find(' ');
            const std::string_view key = body.substr(0, space);
            const std::string_view value =
                space == std::string_view::npos ? std::string_view() : trimmed(body.substr(space));
            if (key.empty()) continue;
            const auto settings = project_settings();
            const auto setting = std::ranges::find(settings, key, &ProjectSetting::key);
            if (setting == settings.end()) {
                project.notes.push_back({line_number, std::string(key)});
                continue;
            }
            if (!setting->read(value, paths, project.slideshow)) {
                throw bad_line(ProjectProblem::bad_setting,
                               "the setting \"" + std::string(key) + "\" does not take \"" +
                                   std::string(value) + "\"",
                               std::string(key) + " " + std::string(value));
            }
            // The slides may still follow, so the cover is checked after the loop; its line is
            // kept for that error.
            if (key == "cover") cover_line = line_number;
            project.settings.push_back({line_number, std::string(key), std::string(value)});
            continue;
        }
        if (is_blank(line) || line.starts_with('#')) continue;
        // Tested before the push, so exactly MAX_SLIDES are allowed and the error names the first
        // line beyond them.
        if (slides.size() == MAX_SLIDES) {
            throw bad_line(ProjectProblem::too_many_slides,
                           "more than " + std::to_string(MAX_SLIDES) + " slides");
        }
        Slide slide;
        std::vector<std::string> unknown;
        if (const auto problem = read_slide(line, paths, slide, unknown))
            throw bad_line(problem->problem, problem->reason, problem->value);
        for (std::string& key : unknown) project.notes.push_back({line_number, std::move(key)});
        slides.push_back(std::move(slide));
        // Kept in step with `slides`: slide_lines[i] is the line of slides[i].
        project.slide_lines.push_back(line_number);
    }
    // The first slide's cover is also that of a project without slides.
    if (cover_line > 0 && project.slideshow.cover > 0 && project.slideshow.cover >= slides.size()) {
        // Stored from 0, shown from 1: "cover 5" is held as 4, and with 3 slides 4 >= 3 is an
        // error whose message says 5 again.
        const std::string cover = std::to_string(project.slideshow.cover + 1);
        throw ProjectError(ProjectProblem::bad_setting, name, cover_line,
                           "the cover " + cover + " is not one of the " + std::to_string(slides.size()) +
                               " slides", "cover " + cover);
    }
    return project;
}

Project read_project_file(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        throw ProjectError(ProjectProblem::missing, name, 0, "the file does not exist");
    if (std::filesystem::is_directory(status))
        throw ProjectError(ProjectProblem::is_folder, name, 0, "is a folder, not a story");
    // Not only regular files: a story may come from a pipe, as <(...) gives.
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    if (!in.is_open() || in.bad())
        throw ProjectError(ProjectProblem::unreadable, name, 0, "the story cannot be read");
    // For a bare file name the parent path is empty, and relative paths stay as written.
    return parse_project(text, name, path.parent_path());
}

std::string story_text(std::span<const Slide> slides, const std::filesystem::path& folder) {
    const ProjectPaths paths{folder};
    std::string text;
    for (const Slide& slide : slides) {
        std::string path = paths.written(slide.path);
        // A line starting so would be read as a comment or a blank line.
        if (path.starts_with('#') || path.starts_with(' ')) path = "./" + path;
        const std::string caption = field_text(slide.caption);
        const std::string seconds = slide.seconds ? decimal_text(*slide.seconds) : std::string();
        const std::vector<std::string> fields = slide_field_texts(slide);
        text += path;
        // Columns after the last one in use are left out, but an earlier empty one keeps its tab,
        // since read_slide goes by position: a caption alone gives path, tab, tab, caption; a
        // setting alone has three tabs before it.
        if (!seconds.empty() || !caption.empty() || !fields.empty()) text += "\t" + seconds;
        if (!caption.empty() || !fields.empty()) text += "\t" + caption;
        for (const std::string& field : fields) text += "\t" + field;
        text += "\n";
    }
    return text;
}

std::string project_text(const Slideshow& slideshow, const std::filesystem::path& folder) {
    const ProjectPaths paths{folder};
    std::string text = "# Vistaloom\n";
    for (const ProjectSetting& setting : project_settings()) {
        for (const std::string& value : setting_values(setting, slideshow, paths))
            text += "#@ " + std::string(setting.key) + (value.empty() ? "" : " " + value) + "\n";
    }
    return text + story_text(slideshow.slides, folder);
}

std::vector<std::string_view> project_setting_keys() {
    std::vector<std::string_view> keys;
    for (const ProjectSetting& setting : project_settings()) keys.push_back(setting.key);
    return keys;
}

// Goes through the value's written form, so any row of the table can be copied without code of its
// own. An unknown key changes nothing.
void copy_project_setting(std::string_view key, const Slideshow& from, Slideshow& to) {
    const auto settings = project_settings();
    const auto setting = std::ranges::find(settings, key, &ProjectSetting::key);
    if (setting == settings.end()) return;
    // Paths kept as they are: without a folder, nothing is made relative.
    const ProjectPaths as_given;
    // Rows with write_lines add a value per read, so `to` is first emptied, or its own songs would
    // stay ahead of the copied ones. `from` and `to` must therefore be separate objects.
    if (setting->write_lines) setting->read("", as_given, to);
    for (const std::string& value : setting_values(*setting, from, as_given)) setting->read(value, as_given, to);
}

}  // namespace vistaloom
