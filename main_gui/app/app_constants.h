// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace vistaloom {

inline const QString APP_NAME = QStringLiteral("Vistaloom");
// The project's version, as the package and vistaloom-cli --version give it.
inline const QString APP_VERSION = QStringLiteral(VISTALOOM_VERSION);
inline const QString AUTHOR = QStringLiteral("Vistaloom Project");
inline const QString EMAIL = QStringLiteral("support@vistaloom.example");

// The progress bar's two looks: green while preparing, orange while the file
// is written. Same properties in the same order; only the colours differ.
extern const QString STYLE_PROGRESS_NORMAL;
extern const QString STYLE_PROGRESS_WRITING;

}  // namespace vistaloom
