// SPDX-License-Identifier: GPL-2.0-or-later
#include "panes/photo_list_view.h"

#include <QDropEvent>

namespace vistaloom {

// Keeps dragging inside the list but leaves the model alone: a drop of its own rows is turned into
// a target row and emitted as rows_dropped. Drops from elsewhere go to QListView.
PhotoListView::PhotoListView(QWidget* parent) : QListView(parent) {
    setObjectName(QStringLiteral("photo_list"));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows are dragged to their place.
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setDragEnabled(true);
    setDropIndicatorShown(true);
}

int PhotoListView::row_before(QPoint at) const {
    const QModelIndex under = indexAt(at);
    if (!under.isValid()) return model() ? model()->rowCount() : 0;
    // In a five-row list, the upper half of row 2 gives 2, its lower half 3.
    return at.y() < visualRect(under).center().y() ? under.row() : under.row() + 1;
}

void PhotoListView::dropEvent(QDropEvent* event) {
    if (event->source() != this) {
        QListView::dropEvent(event);
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // The base handler, which would end the drag state and repaint, is bypassed here.
    setState(NoState);
    viewport()->update();
    emit rows_dropped(row_before(event->position().toPoint()));
}

}  // namespace vistaloom
