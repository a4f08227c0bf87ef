// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

#include <vistaloom/modes.h>

namespace vistaloom {

// How the window's controls turn into the engine's arguments.

// Transition interval for the text of the interval combo box: 0 (every join,
// chosen automatically), 1, 3, 5, or NO_TRANSITIONS; unknown texts give 0.
int transition_interval_for(const QString& combo_text);

// "fit" when the resize combo's text is the "fit to screen" item, else "fill".
QString resize_mode_for(const QString& combo_text);

// Framing::faces for the framing combo's "faces first" item, else centre.
Framing framing_for(const QString& combo_text);

}  // namespace vistaloom
