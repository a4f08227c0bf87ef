// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vector>

#include <QModelIndex>
#include <QObject>

class QItemSelectionModel;

namespace vistaloom {

// The slides selected in the photo list, as the panes that follow it (the
// inspector) read it: the selected rows and the current one, and a signal
// whenever either changes, whatever changed it (a click, a key, a step
// undone, rows removed).
class SlideSelection : public QObject {
    Q_OBJECT
public:
    explicit SlideSelection(QItemSelectionModel& selection, QObject* parent = nullptr);

    // In list order.
    std::vector<int> rows() const;
    // The row with the focus frame, while it is selected; -1 for none.
    int current() const;
    QModelIndex current_index() const;

    // Selects `rows` (the first current), as a step or the strip asks.
    void select(const std::vector<int>& rows);

signals:
    void changed();

private:
    QItemSelectionModel& selection_;
};

}  // namespace vistaloom
