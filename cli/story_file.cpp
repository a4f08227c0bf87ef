// SPDX-License-Identifier: GPL-2.0-or-later
#include "story_file.h"

#include <stdexcept>

#include <vistaloom/caption_text.h>
#include <vistaloom/output_file.h>
#include <vistaloom/project_file.h>
#include "arguments.h"

namespace vistaloom::cli {

Project read_project_or_refuse(const std::string& path) {
    try {
        Project project = read_project_file(path);
        if (project.slideshow.slides.empty()) throw UsageError(path + ": no slides");
        return project;
    } catch (const ProjectError& error) {
        // A story that is not there is a failure, as a missing photo is; a
        // story that is there but wrong is a command line that cannot run.
        switch (error.problem()) {
        case ProjectProblem::missing:
        case ProjectProblem::is_folder:
        case ProjectProblem::unreadable: throw std::runtime_error(error.what());
        default: throw UsageError(error.what());
        }
    }
}

std::vector<Slide> parse_story(std::string_view text, const std::string& name,
                               const std::filesystem::path& folder) {
    std::vector<Slide> slides;
    try {
        slides = parse_project(text, name, folder).slideshow.slides;
    } catch (const ProjectError& error) {
        throw UsageError(error.what());
    }
    if (slides.empty()) throw UsageError(name + ": no slides");
    return slides;
}

std::vector<Slide> read_story_file(const std::string& path) {
    return read_project_or_refuse(path).slideshow.slides;
}

bool fits_story_path(std::string_view path) {
    return !path.empty() && path.front() != '#' && is_utf8(path) && path.find_first_of("\t\r\n") == std::string_view::npos;
}

void write_story_file(const std::string& path, std::span<const Slide> slides) {
    for (const Slide& slide : slides) {
        if (!fits_story_path(slide.path)) {
            throw std::invalid_argument(slide.path + ": a story file cannot hold this name");
        }
    }
    // Paths as they are given: a story's relative paths are the caller's.
    write_whole_file(path, story_text(slides, {}));
}

}  // namespace vistaloom::cli
