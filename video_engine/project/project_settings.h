// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>

#include <vistaloom/project_file.h>
#include <vistaloom/slideshow.h>
#include "project_paths.h"

namespace vistaloom {

// One setting line of a project, "#@ KEY VALUE": how its value is written
// from a Slideshow and read back into one. The key is also the command
// line's option ("--KEY") that overrides it.
struct ProjectSetting {
    std::string_view key;
    std::string (*write)(const Slideshow&, const ProjectPaths&);
    // False for a value the setting does not take.
    bool (*read)(std::string_view value, const ProjectPaths&, Slideshow&);
};

// Every setting, in the order a project lists them.
std::span<const ProjectSetting> project_settings();

}  // namespace vistaloom
