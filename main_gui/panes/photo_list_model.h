// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QString>

namespace vistaloom {

class PhotoStatuses;
class SlideshowDocument;
struct DocumentChange;
struct RowsChange;

// The document's slides as the photo list shows them, one row each: the
// file's name (the cover's with a star), its thumbnail or why it cannot be
// read, its own seconds and its caption. It holds nothing of its own: it
// reads the document and the files' statuses and tells the views of every
// change they make. Rows are dragged (the view moves them by a command);
// nothing is edited here.
class PhotoListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        PathRole = Qt::UserRole + 1,  // QString: the path as it was added
        SecondsRole,                  // double, or nothing for the video's seconds
        SecondsTextRole,              // "既定", "4.5秒", or a clip's "動画の長さ"
        CaptionRole,                  // QString
        CoverRole,                    // bool
        StateRole,                    // PhotoStatus::State, as int
        ErrorRole,                    // QString: why it cannot be read
        MovingRole,                   // bool: a moving photo whose video plays
        KeepStillRole,                // bool: shown as its still all the same
    };

    PhotoListModel(const SlideshowDocument& document, const PhotoStatuses& statuses, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;

private:
    void about_to_change(const RowsChange& change);
    void rows_changed(const RowsChange& change);
    void document_changed(const DocumentChange& change);
    void row_changed(int row);

    const SlideshowDocument& document_;
    const PhotoStatuses& statuses_;
    QIcon warning_icon_;
};

}  // namespace vistaloom
