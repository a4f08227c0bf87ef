// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>

class QAction;
class QMenuBar;
class QUndoStack;

namespace vistaloom {

// "編集": "元に戻す" (Ctrl+Z) and "やり直す" (Ctrl+Shift+Z or Ctrl+Y) over the
// document's steps, each with the step's name ("元に戻す: 削除").
class EditMenu : public QObject {
    Q_OBJECT
public:
    EditMenu(QMenuBar& bar, QUndoStack& steps);

    QAction* undo_action() const { return undo_; }
    QAction* redo_action() const { return redo_; }

private:
    void refresh();

    QUndoStack& steps_;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
};

}  // namespace vistaloom
