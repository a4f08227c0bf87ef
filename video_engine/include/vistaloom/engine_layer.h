// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Included by the headers of the engine's top layer. The layers below it
// (imaging, motion, timeline, encode, audio, core) are built with
// VISTALOOM_BELOW_ENGINE defined, so reaching up to the engine fails to
// compile instead of quietly tying a lower layer to the top.
#ifdef VISTALOOM_BELOW_ENGINE
#error "the engine's lower layers cannot use the VideoEngine layer"
#endif
