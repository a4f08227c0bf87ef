// SPDX-License-Identifier: GPL-2.0-or-later
// The timeline strip's drag of a slide's right edge, made as the seconds
// control makes it.
#include <QDoubleSpinBox>
#include <QIcon>
#include <QItemSelectionModel>
#include <QListView>

#include "window/main_window.h"
#include "panes/photo_list_model.h"
#include "player/player_pane.h"
#include "player/timeline_strip.h"

namespace vistaloom {

QIcon MainWindow::_strip_thumbnail(const std::string& path) const {
    const QString wanted = QString::fromStdString(path);
    for (int row = 0; row < photos->rowCount(); ++row) {
        const QModelIndex index = photos->index(row);
        if (index.data(PhotoListModel::PathRole).toString() == wanted)
            return index.data(Qt::DecorationRole).value<QIcon>();
    }
    return {};
}

void MainWindow::_strip_hold_requested(std::size_t slide, double seconds) {
    const std::optional<RenderPlan>& plan = player->strip->plan();
    if (!plan || slide >= plan->images.size()) return;
    // The strip is in video order (the cover first), the list in the user's:
    // the row is the one of the same path, which the list holds once.
    const QString path = QString::fromStdString(plan->images[slide].path);
    for (int row = 0; row < photos->rowCount(); ++row) {
        const QModelIndex index = photos->index(row);
        if (index.data(PhotoListModel::PathRole).toString() != path) continue;
        img_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        spin_photo_seconds->setValue(seconds);
        set_photo_seconds();
        return;
    }
}

}  // namespace vistaloom
