// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QListView>

namespace vistaloom {

// The photo list's view: its own rows dragged to a place are not moved
// here but told, as where they were dropped, so that the move is one step
// whatever rows were dragged.
class PhotoListView : public QListView {
    Q_OBJECT
public:
    explicit PhotoListView(QWidget* parent = nullptr);

    // The row before which a drop at `at` (in the viewport) puts rows: the
    // row under it, or the one after when it is on the row's lower half;
    // past the last row, the end.
    int row_before(QPoint at) const;

signals:
    void rows_dropped(int before);

protected:
    void dropEvent(QDropEvent* event) override;
};

}  // namespace vistaloom
