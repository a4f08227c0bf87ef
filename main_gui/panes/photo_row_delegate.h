// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QStyledItemDelegate>
#include <QString>

class QFontMetrics;

namespace vistaloom {

// Draws a row of the photo list: the thumbnail and the name as usual, the
// start of the photo's caption under the name, and at the right end the
// photo's seconds: "既定" in grey, or its own ("4.5秒") in bold.
class PhotoRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The caption as its row shows it: on one line, each line break a
    // space, cut with "…" to `width` pixels.
    static QString caption_line(const QString& caption, const QFontMetrics& metrics, int width);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace vistaloom
