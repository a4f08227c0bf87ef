// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>
#include <QStringList>

class QAbstractItemView;
class QMimeData;
class QWidget;

namespace vistaloom {

// The image list's input beyond its buttons: image files dropped from a file
// manager, and the Delete key. Installed on the list, it turns both into
// signals for the window.
class ImageListInput : public QObject {
    Q_OBJECT
public:
    // Watches `list` (keys) and its viewport (drops); owned by `list`.
    explicit ImageListInput(QAbstractItemView* list);

    // The local image files among the dropped URLs, in drop order: only
    // files with the extension of a format the engine reads, in any case.
    static QStringList image_paths(const QMimeData* mime);

signals:
    void files_dropped(const QStringList& paths);
    void delete_pressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* list_;
    QWidget* viewport_;
};

}  // namespace vistaloom
