// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>

namespace vistaloom {

// How long the music file's sound really lasts, decoded to its end with the
// engine's music decoder (what a file announces can be an estimate); none
// when it cannot be read, as the video then has no music either.
std::optional<double> music_length(const std::string& path);

}  // namespace vistaloom
