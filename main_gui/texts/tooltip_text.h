// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace vistaloom {

// `plain` (lines broken by '\n') as a tooltip no wider than about forty
// full-width characters: a shorter one as it is, a longer one wrapped at
// that width. Qt wraps a plain tooltip only at the screen's edge, so a
// long sentence would otherwise run across a wide screen in one line.
QString wrapped_tooltip(const QString& plain);

}  // namespace vistaloom
