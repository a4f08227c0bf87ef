// SPDX-License-Identifier: GPL-2.0-or-later
#include "window/edit_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

#include "texts/window_texts.h"

namespace vistaloom {

// Ties two menu actions to an undo stack. Triggering one moves the stack, whose signals then call
// refresh() to update labels and enabled states. The menu bar owns this object; the stack is only
// referenced.
EditMenu::EditMenu(QMenuBar& bar, QUndoStack& steps) : QObject(&bar), steps_(steps) {
    QMenu* menu = bar.addMenu(texts::edit_menu());
    undo_ = menu->addAction(texts::undo());
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(undo_, &QAction::triggered, &steps, &QUndoStack::undo);
    redo_ = menu->addAction(texts::redo());
    redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(redo_, &QAction::triggered, &steps, &QUndoStack::redo);
    connect(&steps, &QUndoStack::indexChanged, this, &EditMenu::refresh);
    connect(&steps, &QUndoStack::undoTextChanged, this, &EditMenu::refresh);
    // The signals report changes only, so the starting state is set here.
    refresh();
}

void EditMenu::refresh() {
    undo_->setEnabled(steps_.canUndo());
    redo_->setEnabled(steps_.canRedo());
    // Starts from the bare label each time, so step names do not pile up.
    undo_->setText(steps_.canUndo() ? texts::with_step(texts::undo(), steps_.undoText()) : texts::undo());
    redo_->setText(steps_.canRedo() ? texts::with_step(texts::redo(), steps_.redoText()) : texts::redo());
}

}  // namespace vistaloom
