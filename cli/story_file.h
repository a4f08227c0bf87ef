// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <vistaloom/project_file.h>
#include <vistaloom/slideshow.h>

namespace vistaloom::cli {

// A story file lists the slides of `render --story`, one a line, in UTF-8:
//
//   PATH<TAB>SECONDS<TAB>CAPTION
//
// SECONDS and CAPTION may be left out; an empty SECONDS means the video's
// --seconds. A clip (a PATH ending in .mp4, .mov, .m4v or .webm) plays its
// own length, at most 60 s; its SECONDS, over 0 up to 60, play only that
// much of it from its start. "\n" (backslash, n) in a caption breaks the line. Blank lines
// and lines starting with '#' are skipped; CRLF endings and a leading byte
// order mark are accepted. A relative PATH is taken from `folder`. The
// fields after the caption are the slide's own settings: "still"
// (PATH<TAB>SECONDS<TAB>CAPTION<TAB>still) shows a moving photo as its
// still even with --moving-photos; in=SECONDS, out=SECONDS and sound=off
// trim a clip and silence it.
//
// Throws UsageError "{name}:{line}: {problem}" for a line that cannot be a
// slide (not UTF-8, no path, more than three fields, seconds not a number
// from 1 to 15 (over 0 up to 60 for a clip), a caption over 200 characters, the 51st slide), and
// "{name}: no slides" for a story without any.
std::vector<Slide> parse_story(std::string_view text, const std::string& name,
                               const std::filesystem::path& folder);

// Reads the story file at `path` and parses it, relative paths taken from
// the file's own folder. A story that is not there or cannot be read is a
// failure (std::runtime_error "{path}: ..."), as a missing photo is.
std::vector<Slide> read_story_file(const std::string& path);

// Whether `path` can stand as a story's PATH: UTF-8 without a tab or a
// line break.
bool fits_story_path(std::string_view path);

// Writes `slides` as the story file at `path`, one line each in their order
// (PATH, then SECONDS when a slide has its own, then CAPTION when it has
// one), whole or not at all (vistaloom/output_file.h). Throws
// std::invalid_argument for a path that does not fit a story, EngineError
// when the file cannot be written.
void write_story_file(const std::string& path, std::span<const Slide> slides);

// The story at `path` as a project, its setting lines ("#@ KEY VALUE", see
// vistaloom/project_file.h) with its slides; refused as read_story_file
// refuses it.
Project read_project_or_refuse(const std::string& path);

}  // namespace vistaloom::cli
