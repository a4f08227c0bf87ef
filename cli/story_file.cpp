// SPDX-License-Identifier: GPL-2.0-or-later
#include "story_file.h"

#include <stdexcept>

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

}  // namespace vistaloom::cli
