// SPDX-License-Identifier: GPL-2.0-or-later
#include "project_paths.h"

#include <vistaloom/project_file.h>

namespace vistaloom {

// Converts photo and song paths between a Slideshow and a project's lines by their text alone,
// without looking at the disk; in `read`, an absolute path replaces the folder when joined.
std::string ProjectPaths::written(const std::string& path) const {
    if (path.find_first_of("\t\n\r") != std::string::npos) {
        throw ProjectError(ProjectProblem::unwritable_path, path, 0,
                           "a path with a tab or a line break cannot be kept in a project", path);
    }
    const std::filesystem::path given(path);
    if (folder.empty() || !given.is_absolute()) return path;
    const std::filesystem::path relative = given.lexically_relative(folder);
    // From /a, /c/x.jpg gives ../c/x.jpg, so it stays absolute.
    if (relative.empty() || *relative.begin() == "..") return path;
    return relative.string();
}

std::string ProjectPaths::read(std::string_view text) const {
    return (folder / std::filesystem::path(std::string(text))).string();
}

}  // namespace vistaloom
