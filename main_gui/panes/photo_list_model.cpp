// SPDX-License-Identifier: GPL-2.0-or-later
#include "panes/photo_list_model.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>

#include "document/photo_statuses.h"
#include "document/slideshow_document.h"
#include "texts/tooltip_text.h"
#include "texts/window_texts.h"
#include <vistaloom/clip_types.h>

namespace vistaloom {
namespace {

// A trimmed clip's part ("3.5〜6.0秒"); "4.5秒" ("3秒" for whole ones) for a
// slide with seconds of its own; else "既定" for a photo, and for a clip its
// own length, or its cut.
QString seconds_text(const Slide& slide, const PhotoStatus& status) {
    // The trim is asked about first, so a trimmed clip shows its part even when the slide has
    // seconds too. A missing start counts as 0, and a missing end gives the text that names only
    // the start.
    if (is_clip_path(slide.path) && slide.trimmed()) {
        const double in = slide.clip_in.value_or(0);
        return slide.clip_out ? texts::trimmed_part(in, *slide.clip_out) : texts::trimmed_from(in);
    }
    // Tenths at most: "4.5", and "3" rather than "3.0".
    if (slide.seconds) return texts::own_seconds(QString::number(*slide.seconds, 'g', 3));
    // A clip plays its own length, not the slideshow's seconds; a long one
    // says here, where it shows without hovering, that it is cut.
    if (is_clip_path(slide.path))
        return status.notice.isEmpty() ? texts::clip_length() : texts::clip_first_minute();
    // Reached only by a photo without seconds of its own, which takes the slideshow's.
    return texts::as_the_video();
}

}  // namespace

// The document and the statuses are held by reference and must outlive the model. The first two
// connections belong together: views have to hear of a row change before the slides move and again
// after it.
PhotoListModel::PhotoListModel(const SlideshowDocument& document, const PhotoStatuses& statuses, QObject* parent)
    : QAbstractListModel(parent),
      document_(document),
      statuses_(statuses),
      warning_icon_(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning)) {
    connect(&document, &SlideshowDocument::rows_about_to_change, this, &PhotoListModel::about_to_change);
    connect(&document, &SlideshowDocument::rows_changed, this, &PhotoListModel::rows_changed);
    connect(&document, &SlideshowDocument::changed, this, &PhotoListModel::document_changed);
    connect(&statuses, &PhotoStatuses::status_changed, this, [this](const std::string& path) {
        // A status belongs to a path, not to a row. The same file may stand in several rows, so
        // the search goes on after the first match.
        for (int row = 0; row < document_.slide_count(); ++row)
            if (document_.slides()[static_cast<std::size_t>(row)].path == path) row_changed(row);
    });
}

int PhotoListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has rows, and a slide has no children.
    return parent.isValid() ? 0 : document_.slide_count();
}

QVariant PhotoListModel::data(const QModelIndex& index, int role) const {
    // Also refuses a row at or past rowCount(), which keeps the lookup in slides() below within
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const int row = index.row();
    const Slide& slide = document_.slides()[static_cast<std::size_t>(row)];
    const PhotoStatus& status = statuses_.of(slide.path);
    const bool cover = row == document_.cover();
    switch (role) {
    case Qt::DisplayRole: {
        const QString name = QFileInfo(QString::fromStdString(slide.path)).fileName();
        return cover ? QStringLiteral("⭐ ") + name : name;
    }
    case Qt::DecorationRole:
        if (status.state == PhotoStatus::State::unreadable) return warning_icon_;
        if (status.state == PhotoStatus::State::ready) return status.thumbnail;
        // A file that is neither ready nor unreadable shows no icon yet; the status signal
        // refreshes its rows later.
        return {};
    case Qt::ToolTipRole:
        // An error goes before a notice, and with neither the empty value means no tooltip.
        if (!status.error.isEmpty()) return wrapped_tooltip(status.error);
        return status.notice.isEmpty() ? QVariant() : QVariant(wrapped_tooltip(status.notice));
    case PathRole: return QString::fromStdString(slide.path);
    // An empty value, not 0, tells the reader that the slide has no seconds of its own.
    case SecondsRole: return slide.seconds ? QVariant(*slide.seconds) : QVariant();
    case SecondsTextRole: return seconds_text(slide, status);
    case CaptionRole: return QString::fromStdString(slide.caption);
    case CoverRole: return cover;
    case StateRole: return static_cast<int>(status.state);
    case ErrorRole: return status.error;
    case MovingRole: return status.moving;
    case KeepStillRole: return slide.keep_still;
    default: return {};
    }
}

Qt::ItemFlags PhotoListModel::flags(const QModelIndex& index) const {
    // Dropped between rows (the list itself), never onto one.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    // The base class gives a valid row no drop flag, so only dragging is added here.
    return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled;
}

Qt::DropActions PhotoListModel::supportedDropActions() const { return Qt::MoveAction; }

// Opens the announcement that rows_changed closes with the same kind; Qt needs the two in pairs.
// First and last row are the same, so an insert or remove covers exactly one row.
void PhotoListModel::about_to_change(const RowsChange& change) {
    switch (change.kind) {
    case RowsChange::Kind::insert: beginInsertRows({}, change.row, change.row); break;
    case RowsChange::Kind::remove: beginRemoveRows({}, change.row, change.row); break;
    case RowsChange::Kind::reorder: emit layoutAboutToBeChanged(); break;
    case RowsChange::Kind::reset: beginResetModel(); break;
    }
}

void PhotoListModel::rows_changed(const RowsChange& change) {
    switch (change.kind) {
    case RowsChange::Kind::insert: endInsertRows(); break;
    case RowsChange::Kind::remove: endRemoveRows(); break;
    // new_rows is indexed by the old row and gives the new one: with {2, 0, 1}, an index on row 0
    // moves to row 2. The loop runs over a copy of the index list, so changing indexes inside it
    // is fine.
    case RowsChange::Kind::reorder:
        // The selection and the current row follow their photos.
        for (const QModelIndex& old_index : persistentIndexList())
            changePersistentIndex(old_index, index(change.new_rows[static_cast<std::size_t>(old_index.row())]));
        emit layoutChanged();
        break;
    case RowsChange::Kind::reset: endResetModel(); break;
    }
}

// Only changes to what a row shows are handled here. Added, removed and reordered rows come
// through the two row signals instead.
void PhotoListModel::document_changed(const DocumentChange& change) {
    switch (change.kind) {
    case DocumentChange::Kind::slides:
    case DocumentChange::Kind::cover:
        for (const int row : change.rows) row_changed(row);
        break;
    default: break;
    }
}

void PhotoListModel::row_changed(int row) {
    // A row number outside the list, such as -1, is passed over.
    if (row < 0 || row >= rowCount()) return;
    const QModelIndex changed = index(row);
    // No roles are named, which tells views that any of them may have changed.
    emit dataChanged(changed, changed);
}

}  // namespace vistaloom
