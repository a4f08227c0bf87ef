// SPDX-License-Identifier: GPL-2.0-or-later
#include "panes/slide_selection.h"

#include <algorithm>

#include <QItemSelectionModel>

namespace vistaloom {

SlideSelection::SlideSelection(QItemSelectionModel& selection, QObject* parent)
    : QObject(parent), selection_(selection) {
    connect(&selection, &QItemSelectionModel::selectionChanged, this, &SlideSelection::changed);
    connect(&selection, &QItemSelectionModel::currentChanged, this, &SlideSelection::changed);
    // A reset clears the selection without saying so; moved rows keep it
    // but change their numbers.
    const QAbstractItemModel* model = selection.model();
    connect(model, &QAbstractItemModel::modelReset, this, &SlideSelection::changed);
    connect(model, &QAbstractItemModel::layoutChanged, this, &SlideSelection::changed);
    connect(model, &QAbstractItemModel::rowsInserted, this, &SlideSelection::changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &SlideSelection::changed);
}

std::vector<int> SlideSelection::rows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selection_.selectedIndexes()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

QModelIndex SlideSelection::current_index() const {
    const QModelIndex current = selection_.currentIndex();
    return current.isValid() && selection_.isSelected(current) ? current : QModelIndex();
}

int SlideSelection::current() const {
    const QModelIndex current = current_index();
    return current.isValid() ? current.row() : -1;
}

void SlideSelection::select(const std::vector<int>& asked) {
    const QAbstractItemModel* model = selection_.model();
    std::vector<int> rows;
    for (const int row : asked)
        if (row >= 0 && row < model->rowCount()) rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Already so: nothing to tell.
    if (rows.empty() || (rows == this->rows() && current() == rows.front())) return;
    // The current row first and selected with it, so that at no moment is
    // the current row unselected (its editors would let the keys go).
    selection_.setCurrentIndex(model->index(rows.front(), 0), QItemSelectionModel::ClearAndSelect);
    QItemSelection others;
    for (const int row : rows) others.select(model->index(row, 0), model->index(row, 0));
    selection_.select(others, QItemSelectionModel::Select);
}

}  // namespace vistaloom
