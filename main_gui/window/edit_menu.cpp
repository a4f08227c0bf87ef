// SPDX-License-Identifier: GPL-2.0-or-later
#include "window/edit_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

namespace vistaloom {

EditMenu::EditMenu(QMenuBar& bar, QUndoStack& steps) : QObject(&bar), steps_(steps) {
    QMenu* menu = bar.addMenu(QStringLiteral("編集"));
    undo_ = menu->addAction(QStringLiteral("元に戻す"));
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(undo_, &QAction::triggered, &steps, &QUndoStack::undo);
    redo_ = menu->addAction(QStringLiteral("やり直す"));
    redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(redo_, &QAction::triggered, &steps, &QUndoStack::redo);
    connect(&steps, &QUndoStack::indexChanged, this, &EditMenu::refresh);
    connect(&steps, &QUndoStack::undoTextChanged, this, &EditMenu::refresh);
    refresh();
}

void EditMenu::refresh() {
    undo_->setEnabled(steps_.canUndo());
    redo_->setEnabled(steps_.canRedo());
    undo_->setText(steps_.canUndo() ? QStringLiteral("元に戻す: ") + steps_.undoText() : QStringLiteral("元に戻す"));
    redo_->setText(steps_.canRedo() ? QStringLiteral("やり直す: ") + steps_.redoText() : QStringLiteral("やり直す"));
}

}  // namespace vistaloom
