// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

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
    // A setting of one line per value (the songs): its values, in order,
    // each read in turn after the empty value has cleared them. `write`
    // then goes unused.
    std::vector<std::string> (*write_lines)(const Slideshow&, const ProjectPaths&) = nullptr;
};

// The values of `setting` as the project's lines write them: one for most,
// one a line for a setting of several (none still writes one, empty).
std::vector<std::string> setting_values(const ProjectSetting& setting, const Slideshow& slideshow,
                                        const ProjectPaths& paths);

// "on" or "off" into `field`; false, and `field` as it was, for anything else.
bool read_on_off(std::string_view value, bool& field);

// Every setting, in the order a project lists them.
std::span<const ProjectSetting> project_settings();

}  // namespace vistaloom
