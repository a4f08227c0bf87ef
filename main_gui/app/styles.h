// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace vistaloom {

// Looks of the window's controls that its panes switch between.

inline const QString FADE_STYLE_ON = QStringLiteral(
    "background-color: #1565C0; color: white; font-weight: bold; border-radius: 4px; "
    "padding: 4px 8px;");
inline const QString FADE_STYLE_OFF = QStringLiteral("border-radius: 4px; padding: 4px 8px;");

// Disabled (while a run prepares) it turns grey, so it does not look ready
// to be pressed.
inline const QString GENERATE_STYLE = QStringLiteral(
    "QPushButton { background-color: #4CAF50; color: white; font-weight: bold; "
    "font-size: 14px; border-radius: 6px; } "
    "QPushButton:disabled { background-color: #D6D6D6; color: #8A8A8A; }");
inline const QString GENERATE_WRITING_STYLE = QStringLiteral(
    "background-color: #E65100; color: white; font-weight: bold; font-size: 14px; "
    "border-radius: 6px;");

inline const QString AUDIO_NONE_STYLE = QStringLiteral("color: gray;");
inline const QString AUDIO_CHOSEN_STYLE = QStringLiteral("color: #1B5E20; font-weight: bold;");

inline const QString COVER_BUTTON_STYLE =
    QStringLiteral("background-color: #FFF8E1; color: #E65100; font-weight: bold;");
inline const QString FADE_NOTE_STYLE = QStringLiteral("color: #666; font-size: 10px;");
inline const QString STATUS_STYLE = QStringLiteral("font-size: 11px; color: #333;");
inline const QString VERSION_STYLE = QStringLiteral("color: gray; font-size: 11px;");
inline const QString PREVIEW_BUTTON_STYLE = QStringLiteral("font-size: 13px;");

}  // namespace vistaloom
