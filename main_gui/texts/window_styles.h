// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace vistaloom {

// Looks of the main window's controls that its handlers switch between.

inline const QString FADE_STYLE_ON = QStringLiteral(
    "background-color: #1565C0; color: white; font-weight: bold; border-radius: 4px; "
    "padding: 4px 8px;");
inline const QString FADE_STYLE_OFF = QStringLiteral("border-radius: 4px; padding: 4px 8px;");

inline const QString GENERATE_TEXT = QStringLiteral("▶  動画を生成 (MP4)");
// Disabled (while a run prepares) it turns grey, so it does not look ready
// to be pressed.
inline const QString GENERATE_STYLE = QStringLiteral(
    "QPushButton { background-color: #4CAF50; color: white; font-weight: bold; "
    "font-size: 14px; border-radius: 6px; } "
    "QPushButton:disabled { background-color: #D6D6D6; color: #8A8A8A; }");
inline const QString GENERATE_WRITING_TEXT = QStringLiteral("⏳  書き出し中...");
inline const QString GENERATE_WRITING_STYLE = QStringLiteral(
    "background-color: #E65100; color: white; font-weight: bold; font-size: 14px; "
    "border-radius: 6px;");

inline const QString AUDIO_NONE_TEXT = QStringLiteral("音楽未選択");
inline const QString AUDIO_NONE_STYLE = QStringLiteral("color: gray;");
inline const QString AUDIO_CHOSEN_STYLE = QStringLiteral("color: #1B5E20; font-weight: bold;");

inline const QString EMPTY_COUNT_TEXT = QStringLiteral("画像: 0 枚  ／  カバー: 未設定");

}  // namespace vistaloom
