// SPDX-License-Identifier: GPL-2.0-or-later
#include "panes/photo_list_model.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include <QApplication>
#include <QFileInfo>
#include <QPixmap>
#include <QStyle>

#include "texts/tooltip_text.h"
#include <vistaloom/clip_types.h>

namespace vistaloom {
namespace {

QString base_name(const QString& path) {
    return QFileInfo(path).fileName();
}

}  // namespace

PhotoListModel::PhotoListModel(QObject* parent)
    : QAbstractListModel(parent),
      warning_icon_(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning)) {}

int PhotoListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(photos_.size());
}

QVariant PhotoListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const int row = index.row();
    const Photo& photo = photos_[static_cast<std::size_t>(row)];
    switch (role) {
    case Qt::DisplayRole: {
        const QString name = base_name(photo.path);
        return row == cover_ ? QStringLiteral("⭐ ") + name : name;
    }
    case Qt::DecorationRole:
        if (photo.state == State::unreadable) return warning_icon_;
        if (photo.state == State::ready) return photo.thumbnail;
        return {};
    case Qt::ToolTipRole:
        if (!photo.error.isEmpty()) return wrapped_tooltip(photo.error);
        return photo.notice.isEmpty() ? QVariant() : QVariant(wrapped_tooltip(photo.notice));
    case PathRole: return photo.path;
    case SecondsRole: return photo.seconds ? QVariant(*photo.seconds) : QVariant();
    case SecondsTextRole: return seconds_text(photo);
    case CaptionRole: return photo.caption;
    case CoverRole: return row == cover_;
    case StateRole: return static_cast<int>(photo.state);
    case ErrorRole: return photo.error;
    case MovingRole: return photo.moving;
    case KeepStillRole: return photo.keep_still;
    default: return {};
    }
}

bool PhotoListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return false;
    Photo& photo = photos_[static_cast<std::size_t>(index.row())];
    if (role == SecondsRole) {
        std::optional<double> seconds;
        if (value.isValid()) {
            bool number = false;
            const double asked = value.toDouble(&number);
            if (!number || !std::isfinite(asked)) return false;
            seconds = std::clamp(std::round(asked * 10) / 10, MIN_SLIDE_SECONDS, MAX_SLIDE_SECONDS);
        }
        photo.seconds = seconds;
    } else if (role == CaptionRole) {
        photo.caption = value.toString();
    } else if (role == KeepStillRole) {
        photo.keep_still = value.toBool();
    } else {
        return false;
    }
    emit dataChanged(index, index, {role, SecondsTextRole});
    return true;
}

bool PhotoListModel::moveRows(const QModelIndex& source_parent, int source_row, int count,
                              const QModelIndex& destination_parent, int destination_child) {
    const int size = rowCount();
    if (source_parent.isValid() || destination_parent.isValid() || count != 1 ||
        source_row < 0 || source_row >= size || destination_child < 0 ||
        destination_child > size || destination_child == source_row ||
        destination_child == source_row + 1) {
        return false;
    }
    if (!beginMoveRows({}, source_row, source_row, {}, destination_child)) return false;
    const int to = destination_child > source_row ? destination_child - 1 : destination_child;
    const auto first = photos_.begin();
    if (to < source_row)
        std::rotate(first + to, first + source_row, first + source_row + 1);
    else
        std::rotate(first + source_row, first + source_row + 1, first + to + 1);
    // The cover is a photo, not a place: it moves with its photo, and the
    // photo passed over keeps being what it was.
    if (cover_ == source_row)
        cover_ = to;
    else if (source_row < cover_ && cover_ <= to)
        --cover_;
    else if (to <= cover_ && cover_ < source_row)
        ++cover_;
    endMoveRows();
    return true;
}

bool PhotoListModel::move_row(int from, int to) {
    return moveRows({}, from, 1, {}, to > from ? to + 1 : to);
}

Qt::ItemFlags PhotoListModel::flags(const QModelIndex& index) const {
    // Dropped between rows (the list itself), never onto one.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled;
}

Qt::DropActions PhotoListModel::supportedDropActions() const { return Qt::MoveAction; }

std::vector<PhotoListModel::PhotoId> PhotoListModel::show_slides(const std::vector<Slide>& slides,
                                                                 int cover) {
    const auto same_path = [](const Photo& photo, const Slide& slide) {
        return photo.path == QString::fromStdString(slide.path);
    };
    if (std::ranges::equal(photos_, slides, same_path)) {
        for (std::size_t row = 0; row < slides.size(); ++row) {
            Photo& photo = photos_[row];
            const QString caption = QString::fromStdString(slides[row].caption);
            if (photo.seconds == slides[row].seconds && photo.caption == caption &&
                photo.keep_still == slides[row].keep_still)
                continue;
            photo.seconds = slides[row].seconds;
            photo.caption = caption;
            photo.keep_still = slides[row].keep_still;
            row_changed(static_cast<int>(row));
        }
        set_cover(cover);
        return {};
    }
    std::vector<PhotoId> added;
    std::vector<Photo> photos;
    for (const Slide& slide : slides) {
        const auto kept = std::ranges::find_if(photos_, [&](const Photo& p) { return same_path(p, slide); });
        Photo photo;
        if (kept != photos_.end()) {
            photo = *kept;
        } else {
            photo.id = next_id_++;
            photo.path = QString::fromStdString(slide.path);
            added.push_back(photo.id);
        }
        photo.seconds = slide.seconds;
        photo.caption = QString::fromStdString(slide.caption);
        photo.keep_still = slide.keep_still;
        photos.push_back(std::move(photo));
    }
    beginResetModel();
    photos_ = std::move(photos);
    cover_ = cover >= 0 && cover < rowCount() ? cover : 0;
    endResetModel();
    return added;
}

PhotoListModel::PhotoId PhotoListModel::relink(int row, const QString& path) {
    Photo& photo = photos_.at(static_cast<std::size_t>(row));
    photo.id = next_id_++;
    photo.path = path;
    photo.state = State::loading;
    photo.thumbnail = QIcon();
    photo.error.clear();
    photo.notice.clear();
    photo.moving = false;  // until the new file's thumbnail says so
    row_changed(row);
    return photo.id;
}

PhotoListModel::Added PhotoListModel::add(const QString& path) {
    // The limit comes before the duplicate test: a full list refuses even
    // the photos it already holds.
    if (rowCount() >= MAX_PHOTOS) return Added::full;
    if (std::any_of(photos_.begin(), photos_.end(),
                    [&](const Photo& photo) { return photo.path == path; })) {
        return Added::duplicate;
    }
    const int row = rowCount();
    beginInsertRows({}, row, row);
    Photo photo;
    photo.id = next_id_++;
    photo.path = path;
    photos_.push_back(std::move(photo));
    endInsertRows();
    return Added::added;
}

void PhotoListModel::remove_rows(std::vector<int> rows) {
    // From the highest row down, so the lower row numbers stay valid.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [&](int row) { return row < 0 || row >= rowCount(); });
    if (rows.empty()) return;
    if (static_cast<int>(rows.size()) == rowCount()) return clear();

    // The cover keeps its row number: the photo that will stand there (or
    // the first, when the list gets shorter than that) takes the star now,
    // so every step of the removal shows a list that is whole.
    std::vector<int> staying;
    for (int row = 0; row < rowCount(); ++row)
        if (std::find(rows.begin(), rows.end(), row) == rows.end()) staying.push_back(row);
    set_cover(staying[cover_ < static_cast<int>(staying.size()) ? cover_ : 0]);

    for (const int row : rows) {
        beginRemoveRows({}, row, row);
        photos_.erase(photos_.begin() + row);
        if (row < cover_) --cover_;
        endRemoveRows();
    }
}

void PhotoListModel::clear() {
    beginResetModel();
    photos_.clear();
    cover_ = 0;
    endResetModel();
}

void PhotoListModel::set_cover(int row) {
    if (row < 0 || row >= rowCount() || row == cover_) return;
    const int old_cover = cover_;
    cover_ = row;
    row_changed(old_cover);
    row_changed(cover_);
}

void PhotoListModel::apply_order(const std::vector<int>& order) {
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int row = 0; row < static_cast<int>(sorted.size()); ++row)
        if (sorted[static_cast<std::size_t>(row)] != row) return;
    if (static_cast<int>(order.size()) != rowCount()) return;
    emit layoutAboutToBeChanged();
    std::vector<Photo> reordered;
    reordered.reserve(photos_.size());
    std::vector<int> new_row(order.size());
    for (std::size_t row = 0; row < order.size(); ++row) {
        reordered.push_back(std::move(photos_[static_cast<std::size_t>(order[row])]));
        new_row[static_cast<std::size_t>(order[row])] = static_cast<int>(row);
    }
    photos_ = std::move(reordered);
    cover_ = new_row.empty() ? 0 : new_row[static_cast<std::size_t>(cover_)];
    for (const QModelIndex& old_index : persistentIndexList())
        changePersistentIndex(old_index, index(new_row[static_cast<std::size_t>(old_index.row())]));
    emit layoutChanged();
}

void PhotoListModel::set_seconds(int row, std::optional<double> seconds) {
    setData(index(row), seconds ? QVariant(*seconds) : QVariant(), SecondsRole);
}

void PhotoListModel::show_thumbnail(PhotoId id, const QImage& image) {
    const int row = row_of(id);
    if (row < 0) return;
    Photo& photo = photos_[static_cast<std::size_t>(row)];
    photo.state = State::ready;
    photo.thumbnail = QIcon(QPixmap::fromImage(image));
    photo.error.clear();
    row_changed(row);
}

void PhotoListModel::show_unreadable(PhotoId id, const QString& reason) {
    const int row = row_of(id);
    if (row < 0) return;
    Photo& photo = photos_[static_cast<std::size_t>(row)];
    photo.state = State::unreadable;
    photo.thumbnail = QIcon();
    photo.error = reason;
    row_changed(row);
}

void PhotoListModel::show_notice(PhotoId id, const QString& notice) {
    const int row = row_of(id);
    if (row < 0) return;
    photos_[static_cast<std::size_t>(row)].notice = notice;
    row_changed(row);
}

void PhotoListModel::show_moving(PhotoId id) {
    const int row = row_of(id);
    if (row < 0) return;
    photos_[static_cast<std::size_t>(row)].moving = true;
    row_changed(row);
}

PhotoListModel::PhotoId PhotoListModel::id_at(int row) const {
    return photos_.at(static_cast<std::size_t>(row)).id;
}

QString PhotoListModel::path(int row) const {
    return photos_.at(static_cast<std::size_t>(row)).path;
}

QStringList PhotoListModel::paths() const {
    QStringList list;
    for (const Photo& photo : photos_) list.append(photo.path);
    return list;
}

QStringList PhotoListModel::unreadable_paths() const {
    QStringList list;
    for (const Photo& photo : photos_)
        if (photo.state == State::unreadable) list.append(photo.path);
    return list;
}

std::vector<Slide> PhotoListModel::slides() const {
    std::vector<Slide> slides;
    slides.reserve(photos_.size());
    for (const Photo& photo : photos_)
        slides.push_back({photo.path.toStdString(), photo.seconds, photo.caption.toStdString(), photo.keep_still});
    return slides;
}

QString PhotoListModel::seconds_text(const Photo& photo) {
    if (photo.seconds) {
        // Tenths at most: "4.5", and "3" rather than "3.0".
        return QString::number(*photo.seconds, 'g', 3) + QStringLiteral("秒");
    }
    // A clip plays its own length, not the slideshow's seconds; a long one
    // says here, where it shows without hovering, that it is cut.
    if (is_clip_path(photo.path.toStdString())) {
        return photo.notice.isEmpty() ? QStringLiteral("動画の長さ") : QStringLiteral("最初の60秒");
    }
    return QStringLiteral("既定");
}

int PhotoListModel::row_of(PhotoId id) const {
    const auto found = std::find_if(photos_.begin(), photos_.end(),
                                    [id](const Photo& photo) { return photo.id == id; });
    return found == photos_.end() ? -1 : static_cast<int>(found - photos_.begin());
}

void PhotoListModel::row_changed(int row) {
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed);
}

}  // namespace vistaloom
