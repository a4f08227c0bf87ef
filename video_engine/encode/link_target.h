// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <system_error>

namespace vistaloom {

// Where writing to `target` lands: a symbolic link there followed, link
// after link, to the file it names, which need not exist yet. Sets `error`
// (and returns `target`) when a link cannot be read or the links go round
// in a loop.
std::filesystem::path follow_links(const std::filesystem::path& target, std::error_code& error);

}  // namespace vistaloom
