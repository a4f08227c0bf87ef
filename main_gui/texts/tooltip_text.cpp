// SPDX-License-Identifier: GPL-2.0-or-later
#include "texts/tooltip_text.h"

#include <QFontMetrics>
#include <QStringList>
#include <QToolTip>

namespace vistaloom {
namespace {

constexpr int WIDEST_LINE_CHARACTERS = 36;

}  // namespace

QString wrapped_tooltip(const QString& plain) {
    const QFontMetrics metrics(QToolTip::font());
    const int widest = metrics.horizontalAdvance(QChar(0x3042)) * WIDEST_LINE_CHARACTERS;
    bool fits = true;
    for (const QString& line : plain.split(u'\n')) fits = fits && metrics.horizontalAdvance(line) <= widest;
    if (fits) return plain;
    // Rich text of a fixed width: Qt wraps it there, breaking between
    // Japanese characters as well as at spaces.
    return QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>")
        .arg(widest)
        .arg(plain.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")));
}

}  // namespace vistaloom
