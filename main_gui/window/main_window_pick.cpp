// SPDX-License-Identifier: GPL-2.0-or-later
// The window's list from a camera roll: shots proposed from a folder, and
// the list put in shooting order.
#include "window/main_window.h"

#include <QSpinBox>

#include "dialogs/pick_dialog.h"
#include "document/shooting_order.h"

namespace vistaloom {

void MainWindow::pick_from_folder() {
    const QString folder =
        dialogs.open_folder(this, QStringLiteral("写真のフォルダを選択"), QString(), QString());
    if (folder.isEmpty()) return;
    PickDialog dialog({folder}, spin_duration->value(), this);
    dialogs.run_modal(dialog);
    if (dialog.result() != QDialog::Accepted) return;
    add_image_files(dialog.chosen_paths());
}

void MainWindow::sort_by_shooting_time() {
    // One change of the list, so that it is undone in one step.
    photos->apply_order(shooting_order(photos->paths()));
}

}  // namespace vistaloom
