// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/app_constants.h"

namespace vistaloom {
namespace {

QString progress_style(const char* border, const char* background, const char* text,
                       const char* stop0, const char* stop50, const char* stop100) {
    return QStringLiteral(
               "QProgressBar {"
               " border: 2px solid %1;"
               " border-radius: 8px;"
               " background-color: %2;"
               " text-align: center;"
               " font-weight: bold;"
               " font-size: 12px;"
               " color: %3;"
               " height: 26px;"
               " }"
               " QProgressBar::chunk {"
               " background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
               " stop:0 %4, stop:0.5 %5, stop:1 %6);"
               " border-radius: 6px;"
               " }")
        .arg(QLatin1String(border), QLatin1String(background), QLatin1String(text),
             QLatin1String(stop0), QLatin1String(stop50), QLatin1String(stop100));
}

}  // namespace

// The percentage is drawn over the chunk and over the background alike, so
// its colour keeps a contrast of at least 4.5:1 with both and with every
// colour of the chunk's gradient.
const QString STYLE_PROGRESS_NORMAL =
    progress_style("#388E3C", "#E8F5E9", "#0D3311", "#81C784", "#66BB6A", "#4CAF50");
const QString STYLE_PROGRESS_WRITING =
    progress_style("#E65100", "#FFF3E0", "#3E1000", "#FFB74D", "#FF8A65", "#FF7043");

}  // namespace vistaloom
