// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QColor>

// The colours of the music's views, the timeline strip and the song's
// waveform alike.
namespace vistaloom::music_view {

inline const QColor BACKGROUND(0x26, 0x32, 0x38);
inline const QColor WAVE(0x78, 0x90, 0x9C);
inline const QColor BEAT(0xFF, 0xB7, 0x4D);
inline const QColor BAR(0xE6, 0x51, 0x00);     // downbeats, and where the best part begins
inline const QColor CURSOR(0xD3, 0x2F, 0x2F);  // the playhead, the time picked
inline const QColor SONG(0xB2, 0xEB, 0xF2);    // several songs: their names and crossfades

}  // namespace vistaloom::music_view
