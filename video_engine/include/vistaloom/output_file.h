// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

namespace vistaloom {

// Checks, without changing anything, that a finished video may replace what
// is at `path`: nothing, or a regular file that is not read-only and that the
// system lets this process open for writing. A symbolic link is judged by
// the file it leads to. Throws EngineError "{path}: {reason}" otherwise.
//
// Read-only means without any write permission bit: the rename that puts a
// finished video in place needs only the folder's permission, so without
// this check a read-only file would be replaced all the same.
void check_output_file(const std::string& path);

}  // namespace vistaloom
