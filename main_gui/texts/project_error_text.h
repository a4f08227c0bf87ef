// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

#include <vistaloom/project_file.h>

namespace vistaloom {

// Why a project cannot be opened or saved, in a sentence for the window:
// the line it stands on ("3行目: ...") and what is wrong there.
QString project_error_text(const ProjectError& error);

}  // namespace vistaloom
