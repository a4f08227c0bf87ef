// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "slideshow.h"

namespace vistaloom {

// A project file (".vistaloom") is a story file that also keeps the
// slideshow's settings, so the window and `vistaloom-cli render --story`
// make the same video from it. UTF-8, one line each:
//
//   #@ KEY VALUE               a setting (see project_setting_keys())
//   PATH<TAB>SECONDS<TAB>CAPTION[<TAB>FIELD...]   a slide, in list order
//
// Setting lines start with '#', so a reader of plain stories skips them as
// comments, and a plain story is a project with every setting at its
// default. SECONDS and CAPTION may be left out; "\n" (backslash, n) in a
// caption breaks the line. The fields after the caption are the slide's
// own settings, KEY=VALUE or a switch's KEY alone, in any order, each
// written only when not at its default ("still", "zoom=in", "from=X,Y,S",
// "to=X,Y,S", "transition=NAME", "transition-seconds=SECONDS", of a clip's
// part "in=SECONDS", "out=SECONDS", "sound=on|off", and the caption's own
// look, "caption-look=band" and the like). They are read and written by
// the table of slide fields (video_engine/project/slide_fields.h), one row
// each; a field the reader does not know is skipped with a note, as a
// setting line is. Blank lines
// and other lines starting with '#' are skipped; CRLF endings and a leading
// byte order mark are accepted. A relative PATH (also the music's) is taken
// from the project's folder.

// The project file's extension and type (data/vistaloom-project.xml).
inline constexpr std::string_view PROJECT_EXTENSION = ".vistaloom";
inline constexpr std::string_view PROJECT_MIME_TYPE = "application/x-vistaloom-project";

// What is wrong with a project, or with reading it.
enum class ProjectProblem {
    not_utf8,          // a line that is not UTF-8
    no_path,           // a slide line without a path before its first tab
    repeated_field,    // a slide's setting given twice on its line
    bad_seconds,       // a photo's seconds not a number from 1 to 15
    bad_clip_seconds,  // a clip's seconds not a number over 0 up to 60
    caption_too_long,  // over MAX_CAPTION_CHARACTERS
    too_many_slides,   // the slide over MAX_SLIDES
    bad_setting,       // a known setting (or slide's setting) with a value it does not take
    bad_trim,          // a clip's out point not after its in point, or the part over 60 s
    missing,           // no file at the path
    is_folder,
    unreadable,
    unwritable_path,   // a path holding a tab or a line break cannot be written
};

// A project that cannot be read or written. what() is the English message
// "{name}:{line}: {reason}" ("{name}: {reason}" without a line), as the
// command line prints it; the window words problem(), line() and value()
// in its own language.
class ProjectError : public std::runtime_error {
public:
    ProjectError(ProjectProblem problem, const std::string& name, std::size_t line,
                 const std::string& reason, std::string value = {});
    ProjectProblem problem() const noexcept { return problem_; }
    // 1 for the first line; 0 for a problem of the whole file.
    std::size_t line() const noexcept { return line_; }
    // The value refused (seconds, a setting's key and value, a caption's
    // length, a path), as it stands in the file.
    const std::string& value() const noexcept { return value_; }

private:
    ProjectProblem problem_;
    std::size_t line_;
    std::string value_;
};

// A setting line, or a slide's setting after its caption, that the reader
// does not know: skipped, and told.
struct ProjectNote {
    std::size_t line = 0;
    std::string key;
};

// A setting line the project has: where it stands, its key and its value
// as the file writes it.
struct ProjectSettingLine {
    std::size_t line = 0;
    std::string key;
    std::string value;
    friend bool operator==(const ProjectSettingLine&, const ProjectSettingLine&) = default;
};

struct Project {
    Slideshow slideshow;
    // The setting lines the project has, in file order; the settings of
    // none keep Slideshow's defaults.
    std::vector<ProjectSettingLine> settings;
    std::vector<ProjectNote> notes;
    // The line of each slide, in list order, for what is found wrong with
    // a slide only once its file is looked at.
    std::vector<std::size_t> slide_lines;
};

// Reads a project's text. `name` names it in errors; relative paths are
// taken from `folder`. A project may have no slides (a plain story needs
// one; the command line says so). Throws ProjectError.
Project parse_project(std::string_view text, const std::string& name,
                      const std::filesystem::path& folder);

// Reads the file at `path` (a pipe too), relative paths from its folder.
Project read_project_file(const std::filesystem::path& path);

// The project's text: every setting, then every slide. Paths beneath
// `folder` are written relative to it (an empty folder keeps every path as
// it is). Throws ProjectError (unwritable_path) for a path no line can hold.
std::string project_text(const Slideshow& slideshow, const std::filesystem::path& folder);

// The slide lines alone, as project_text writes them: a plain story.
std::string story_text(std::span<const Slide> slides, const std::filesystem::path& folder);

// Every setting key, in the order project_text writes them.
std::vector<std::string_view> project_setting_keys();

// Sets the setting `key` (one of project_setting_keys(); others change
// nothing) of `to` as `from` has it.
void copy_project_setting(std::string_view key, const Slideshow& from, Slideshow& to);

// The shortest plain decimal that reads back as the same number ("2.5",
// "3"), as a story writes its numbers.
std::string decimal_text(double value);
// A plain decimal number as a story or a command line types it ("4", "2.5";
// no sign, exponent or spaces); none for anything else.
std::optional<double> parse_plain_decimal(std::string_view text);
// The same from `least` to `most`, both taken; none for anything else.
std::optional<double> parse_plain_decimal_within(std::string_view text, double least, double most);
// A hold as a story or a command line types it: a plain decimal number from
// MIN_SLIDE_SECONDS to MAX_SLIDE_SECONDS ("4", "2.5"); none for anything else.
std::optional<double> parse_hold_seconds(std::string_view text);
// A card's hold as typed: a plain decimal number from MIN_CARD_SECONDS to
// MAX_CARD_SECONDS; none for anything else.
std::optional<double> parse_card_seconds(std::string_view text);
// Where the music starts as typed: "auto" (the song's best part) or a plain
// decimal number of seconds from 0; none otherwise.
std::optional<MusicStart> parse_music_start(std::string_view text);
// The loudness as typed: "auto" (the destination's), "off", or a decimal
// number of LUFS from MIN_LOUDNESS_LUFS to MAX_LOUDNESS_LUFS with its minus
// sign ("-14", "-16.5"); none otherwise. loudness_text writes it so.
std::optional<LoudnessSetting> parse_loudness(std::string_view text);
std::string loudness_text(const LoudnessSetting& loudness);
// A clip's length as typed: over 0 up to MAX_CLIP_SECONDS; none otherwise.
std::optional<double> parse_clip_length(std::string_view text);

}  // namespace vistaloom
