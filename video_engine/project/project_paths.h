// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vistaloom {

// Paths as a project holds them: relative to its folder when they lie
// beneath it, so a folder moved with its photos still opens.
struct ProjectPaths {
    std::filesystem::path folder;

    // The path as a line holds it; throws ProjectError (unwritable_path)
    // for one with a tab or a line break.
    std::string written(const std::string& path) const;
    // A path read from a line: a relative one taken from the folder.
    std::string read(std::string_view text) const;
};

}  // namespace vistaloom
