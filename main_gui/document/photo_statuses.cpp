// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/photo_statuses.h"

#include <unordered_set>

#include <QPixmap>

#include "document/slideshow_document.h"
#include <vistaloom/clip_types.h>

namespace vistaloom {

// Keeps one status for each distinct file path in the document, fed by asynchronous reads from the
// thumbnail loader. A document change that can alter the paths or a clip's in point runs follow(),
// which requests new or moved files under fresh ids and drops files that left. Results come back
// through queued connections, so they are handled later from the event loop, and take() matches
// each by id, changes the status and announces the path. Ids only grow, so a late result for a
// replaced or dropped request matches nothing.
PhotoStatuses::PhotoStatuses(const SlideshowDocument& document, QSize thumbnail_bounds, QObject* parent)
    : QObject(parent), document_(document), loader_(thumbnail_bounds) {
    connect(&document, &SlideshowDocument::changed, this, [this](const DocumentChange& change) {
        // Other changes, such as a caption or the cover, leave the files to read as they are. A
        // reorder counts, because it can change which slide of a file comes first.
        const bool paths = change.kind == DocumentChange::Kind::rows || change.kind == DocumentChange::Kind::replaced ||
                           (change.kind == DocumentChange::Kind::slides &&
                            (change.field == SlideField::path || change.field == SlideField::clip_in));
        if (paths) follow();
    });
    connect(&loader_, &ThumbnailLoader::thumbnail_ready, this,
            [this](quint64 id, const QImage& image) {
                take(id, [&](PhotoStatus& status) {
                    status.state = PhotoStatus::State::ready;
                    status.thumbnail = QIcon(QPixmap::fromImage(image));
                    status.error.clear();
                });
            },
            Qt::QueuedConnection);
    connect(&loader_, &ThumbnailLoader::thumbnail_failed, this,
            [this](quint64 id, const QString& reason) {
                take(id, [&](PhotoStatus& status) {
                    status.state = PhotoStatus::State::unreadable;
                    status.thumbnail = QIcon();
                    status.error = reason;
                });
            },
            Qt::QueuedConnection);
    connect(&loader_, &ThumbnailLoader::thumbnail_notice, this,
            [this](quint64 id, const QString& notice) { take(id, [&](PhotoStatus& status) { status.notice = notice; }); },
            Qt::QueuedConnection);
    connect(&loader_, &ThumbnailLoader::thumbnail_moving, this,
            [this](quint64 id) { take(id, [](PhotoStatus& status) { status.moving = true; }); },
            Qt::QueuedConnection);
    connect(&loader_, &ThumbnailLoader::thumbnail_length, this,
            [this](quint64 id, double seconds) { take(id, [&](PhotoStatus& status) { status.video_seconds = seconds; }); },
            Qt::QueuedConnection);
    // Runs last, so that results for files already listed find the connections above in place.
    follow();
}

const PhotoStatus& PhotoStatuses::of(const std::string& path) const {
    // One shared default serves every unknown path. A reference to a known path's status lasts
    // only until follow() erases its entry.
    static const PhotoStatus loading;
    const auto found = statuses_.find(path);
    return found == statuses_.end() ? loading : found->second;
}

QStringList PhotoStatuses::unreadable_paths() const {
    QStringList paths;
    for (const Slide& slide : document_.slides())
        if (of(slide.path).state == PhotoStatus::State::unreadable) paths.append(QString::fromStdString(slide.path));
    return paths;
}

void PhotoStatuses::follow() {
    std::unordered_set<std::string> listed;
    for (const Slide& slide : document_.slides()) {
        // The first slide of a file decides which frame of a clip shows.
        if (!listed.insert(slide.path).second) continue;
        const double at = is_clip_path(slide.path) ? slide.clip_in.value_or(0) : 0;
        const bool known = requests_.contains(slide.path);
        if (known && requested_at_[slide.path] == at) continue;
        const quint64 id = next_request_++;
        // Overwriting the id makes the earlier request stale: if a clip asked for at 0 under id 1
        // moves to 2.5 and gets id 2, take() ignores whatever still arrives for id 1.
        requests_[slide.path] = id;
        requested_at_[slide.path] = at;
        // A clip read again for another frame keeps what it shows meanwhile.
        if (!known) statuses_[slide.path] = {};
        loader_.request(id, QString::fromStdString(slide.path), at);
    }
    // The three maps are pruned alike so they keep the same paths; a file left in requests_ would
    // not be read again when it is listed again.
    std::erase_if(requests_, [&](const auto& entry) { return !listed.contains(entry.first); });
    std::erase_if(requested_at_, [&](const auto& entry) { return !listed.contains(entry.first); });
    std::erase_if(statuses_, [&](const auto& entry) { return !listed.contains(entry.first); });
}

template <typename Change>
void PhotoStatuses::take(quint64 id, Change change) {
    for (const auto& [path, latest] : requests_) {
        if (latest != id) continue;
        change(statuses_[path]);
        emit status_changed(path);
        return;
    }
}

}  // namespace vistaloom
