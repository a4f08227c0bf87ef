// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <vector>

#include <QAbstractListModel>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>

#include <vistaloom/slideshow.h>

namespace vistaloom {

// The photos of the slideshow in list order, one row each: the file, its
// thumbnail or why it cannot be read, its own seconds, its caption, and
// which one is the cover. Every change to the list goes through here; the
// views and the window's count follow its signals.
class PhotoListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int MAX_PHOTOS = 50;

    enum Role {
        PathRole = Qt::UserRole + 1,  // QString: the path as it was added
        SecondsRole,                  // double, or nothing for the video's seconds
        SecondsTextRole,              // "既定", "4.5秒", or a clip's "動画の長さ"
        CaptionRole,                  // QString
        CoverRole,                    // bool
        StateRole,                    // State, as int
        ErrorRole,                    // QString: why it cannot be read
        MovingRole,                   // bool: a moving photo whose video plays
        KeepStillRole,                // bool: shown as its still all the same
    };
    enum class State { loading, ready, unreadable };
    enum class Added { added, duplicate, full };
    // Names one photo for as long as it is listed, wherever it moves.
    using PhotoId = quint64;

    explicit PhotoListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // SecondsRole (a number, or an invalid QVariant for the video's
    // seconds), CaptionRole and KeepStillRole.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // One row at a time; the cover moves with its photo.
    bool moveRows(const QModelIndex& source_parent, int source_row, int count,
                  const QModelIndex& destination_parent, int destination_child) override;

    // Appends `path` unless the list is full or holds the same string.
    Added add(const QString& path);
    // Removes the rows (in any order, repeats allowed). The cover keeps its
    // row number, and falls back to the first row when that row is gone.
    void remove_rows(std::vector<int> rows);
    void clear();
    // Moves the photo at `from` so that it stands at `to`.
    bool move_row(int from, int to);
    // Rows drag within the list (the view moves them by moveRows).
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    // The list made `slides` with `cover`, as undo and opening a project
    // set it: a photo still listed keeps its thumbnail; the others are
    // returned, to be loaded. Only the changed rows are told when the
    // paths stay as they are.
    std::vector<PhotoId> show_slides(const std::vector<Slide>& slides, int cover);
    // The row's file found elsewhere: loaded anew from `path`, under the
    // id returned (a late result for the old file is not taken for it).
    PhotoId relink(int row, const QString& path);
    void set_cover(int row);
    // Puts the photos in `order` (the rows as they stand now, each once),
    // the cover, captions and seconds going with their photos: one change,
    // undone by the inverse order.
    void apply_order(const std::vector<int>& order);
    // Rounded to a tenth and kept within MIN_SLIDE_SECONDS–MAX_SLIDE_SECONDS;
    // nothing means the video's seconds.
    void set_seconds(int row, std::optional<double> seconds);

    // Where a decoded thumbnail or a failure lands; a photo removed
    // meanwhile is not looked for.
    void show_thumbnail(PhotoId id, const QImage& image);
    void show_unreadable(PhotoId id, const QString& reason);
    // A sentence for the row's tooltip while it is readable.
    void show_notice(PhotoId id, const QString& notice);
    // The photo is a moving photo whose video plays.
    void show_moving(PhotoId id);

    PhotoId id_at(int row) const;
    int cover() const { return cover_; }
    QString path(int row) const;
    QStringList paths() const;
    // The paths of the photos known not to be readable, in list order.
    QStringList unreadable_paths() const;
    // The slides in list order; the cover is cover().
    std::vector<Slide> slides() const;

private:
    struct Photo {
        PhotoId id = 0;
        QString path;
        State state = State::loading;
        QIcon thumbnail;
        QString error;
        QString notice;  // what the video does with a readable file, such as a cut
        std::optional<double> seconds;
        QString caption;
        bool moving = false;
        bool keep_still = false;
    };

    // "4.5秒" ("3秒" for whole ones) for a slide with seconds of its own;
    // else "既定" for a photo, and for a clip its own length, or its cut.
    static QString seconds_text(const Photo& photo);
    int row_of(PhotoId id) const;
    void row_changed(int row);

    std::vector<Photo> photos_;
    int cover_ = 0;
    PhotoId next_id_ = 1;
    QIcon warning_icon_;
};

}  // namespace vistaloom
