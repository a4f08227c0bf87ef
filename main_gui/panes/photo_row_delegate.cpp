// SPDX-License-Identifier: GPL-2.0-or-later
#include "panes/photo_row_delegate.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include "panes/photo_list_model.h"

namespace vistaloom {
namespace {

constexpr int SECONDS_MARGIN = 8;

struct SecondsLabel {
    QString text;
    QFont font;
    int width = 0;
};

SecondsLabel seconds_label(const QStyleOptionViewItem& option, const QModelIndex& index) {
    SecondsLabel label{index.data(PhotoListModel::SecondsTextRole).toString(), option.font, 0};
    label.font.setBold(index.data(PhotoListModel::SecondsRole).isValid());
    label.width = QFontMetrics(label.font).horizontalAdvance(label.text) + 2 * SECONDS_MARGIN;
    return label;
}

}  // namespace

QString PhotoRowDelegate::caption_line(const QString& caption, const QFontMetrics& metrics,
                                       int width) {
    QString line = caption;
    line.replace(u'\n', u' ');
    return metrics.elidedText(line, Qt::ElideRight, width);
}

void PhotoRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    // Every thumbnail in a box of the view's icon size, so the names line
    // up whatever the photos' shapes.
    row.decorationSize = option.decorationSize;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const SecondsLabel seconds = seconds_label(row, index);

    // The row's background and selection across its whole width, then the
    // thumbnail and the name left of the seconds, so a long name is elided
    // rather than drawn under them.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &row, painter, widget);
    QStyleOptionViewItem left = row;
    left.rect.setRight(row.rect.right() - seconds.width);
    const QString caption = index.data(PhotoListModel::CaptionRole).toString();
    const QRect text_area = style->subElementRect(QStyle::SE_ItemViewItemText, &left, widget);
    // With a caption the style draws the thumbnail alone, and the name and
    // the caption's start share the text's place, one above the other.
    if (!caption.isEmpty()) left.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &left, painter, widget);

    painter->save();
    const bool selected = row.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        row.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (!caption.isEmpty()) {
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &row, widget) + 1;
        const QRect text = text_area.adjusted(margin, 0, -margin, 0);
        const int middle = text.top() + text.height() / 2;
        const QRect name_place(text.left(), text.top(), text.width(), middle - text.top());
        const QRect caption_place(text.left(), middle, text.width(), text.bottom() - middle + 1);
        const QFontMetrics metrics(row.font);
        painter->setFont(row.font);
        painter->setPen(row.palette.color(group, selected ? QPalette::HighlightedText
                                                          : QPalette::Text));
        painter->drawText(name_place, Qt::AlignLeft | Qt::AlignBottom,
                          metrics.elidedText(row.text, Qt::ElideRight, text.width()));
        painter->setPen(row.palette.color(group, selected ? QPalette::HighlightedText
                                                          : QPalette::PlaceholderText));
        painter->drawText(caption_place, Qt::AlignLeft | Qt::AlignTop,
                          caption_line(caption, metrics, text.width()));
    }
    const bool own = index.data(PhotoListModel::SecondsRole).isValid();
    painter->setPen(row.palette.color(group, selected ? QPalette::HighlightedText
                                             : own    ? QPalette::Text
                                                      : QPalette::PlaceholderText));
    painter->setFont(seconds.font);
    const QRect right(row.rect.right() - seconds.width + 1, row.rect.top(), seconds.width,
                      row.rect.height());
    painter->drawText(right.adjusted(SECONDS_MARGIN, 0, -SECONDS_MARGIN, 0),
                      Qt::AlignRight | Qt::AlignVCenter, seconds.text);
    painter->restore();
}

QSize PhotoRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // Measured as painted, with the thumbnail's whole box, so a portrait
    // photo's or an upright clip's row is as tall as a landscape photo's.
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    row.decorationSize = option.decorationSize;
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &row, QSize(), option.widget);
    size.rwidth() += seconds_label(option, index).width;
    // Room for the name and the caption's start, whichever rows have one.
    size.rheight() = std::max(size.height(), 2 * QFontMetrics(option.font).height() + 4);
    return size;
}

}  // namespace vistaloom
