// SPDX-License-Identifier: GPL-2.0-or-later
#include "photo_row_delegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include "photo_list_model.h"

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
    style->drawControl(QStyle::CE_ItemViewItem, &left, painter, widget);

    painter->save();
    const bool selected = row.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        row.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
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
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rwidth() += seconds_label(option, index).width;
    return size;
}

}  // namespace vistaloom
