// SPDX-License-Identifier: GPL-2.0-or-later
#include "panes/image_list_input.h"

#include <QAbstractItemView>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

#include <vistaloom/clip_types.h>
#include <vistaloom/image_types.h>

namespace vistaloom {

// Turns files dropped on an item view and presses of its Delete key into signals, leaving the view
// itself unchanged. The constructor makes the object a child of the list and puts it as event
// filter on two widgets, because key presses reach the list while drags reach its viewport. Drag
// enter, drag move and drop all go through image_paths, so what is accepted while hovering is
// judged by the same test as what is finally emitted.
ImageListInput::ImageListInput(QAbstractItemView* list)
    : QObject(list), list_(list), viewport_(list->viewport()) {
    viewport_->setAcceptDrops(true);
    viewport_->installEventFilter(this);
    list_->installEventFilter(this);
}

QStringList ImageListInput::image_paths(const QMimeData* mime) {
    QStringList paths;
    if (mime == nullptr || !mime->hasUrls()) return paths;
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        const std::string name = path.toStdString();
        // The extension alone would let a folder named "trip.jpg" through, hence the isDir check.
        if ((has_image_extension(name) || is_clip_path(name)) && !QFileInfo(path).isDir())
            paths.append(path);
    }
    return paths;
}

bool ImageListInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            emit delete_pressed();
            // Returning true ends the key press here; Delete with Shift held falls through to the
            // list.
            return true;
        }
        return false;
    }
    // Compared by address only: events also arrive while the list is being
    // torn down, when it can no longer be asked for its viewport.
    if (watched != viewport_) return false;

    // Rows dragged within the list are the list's own to move.
    if (const auto* drag = dynamic_cast<QDropEvent*>(event); drag != nullptr && drag->source() == list_)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (image_paths(drag->mimeData()).isEmpty()) {
            drag->ignore();
        } else {
            // A copy leaves the originals with their source; a drop reported as a move could make
            // a file manager delete them.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = image_paths(drop->mimeData());
        if (paths.isEmpty()) {
            drop->ignore();
        } else {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // A mixed drop still counts: two photos and a text file emit two paths.
            emit files_dropped(paths);
        }
        return true;
    }
    default:
        return false;
    }
}

}  // namespace vistaloom
