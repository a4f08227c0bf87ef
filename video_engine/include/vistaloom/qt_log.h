// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace vistaloom {

// Keeps Qt's own log from the user: its image readers' complaints about a
// damaged file ("qt.gui.imageio.jpeg: Corrupt JPEG data: ...") and every
// other line Qt would print. The program says what matters in its own
// words, or nothing where the picture still decodes. A fatal message still
// reaches stderr, as the program ends on it. Called by each program's
// entry before anything else.
void quiet_qt_log();

}  // namespace vistaloom
