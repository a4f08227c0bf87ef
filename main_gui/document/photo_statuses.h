// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <unordered_map>

#include <QIcon>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include "document/thumbnail_loader.h"

namespace vistaloom {

class SlideshowDocument;
struct DocumentChange;

// What the window knows of a listed file, beside the document (it is
// neither saved nor undone): its thumbnail, or why it cannot be read, what
// the video does with it, and whether it is a moving photo whose video
// plays.
struct PhotoStatus {
    enum class State { loading, ready, unreadable };
    State state = State::loading;
    QIcon thumbnail;
    QString error;   // why it cannot be read
    QString notice;  // what the video does with a readable file, such as a cut
    bool moving = false;
    double video_seconds = 0;  // a clip's own length, once read
};

// The status of every file the document lists, by its path: each file is
// read (decoded small on the loader's threads) when it joins the list, and
// forgotten when it leaves it, so a file listed again is read again. A
// clip's thumbnail is its frame at its slide's in point (the first slide's
// of that file), read again when the in point moves; meanwhile it keeps
// the one it has.
class PhotoStatuses : public QObject {
    Q_OBJECT
public:
    PhotoStatuses(const SlideshowDocument& document, QSize thumbnail_bounds, QObject* parent = nullptr);

    // A file not (yet) known is loading.
    const PhotoStatus& of(const std::string& path) const;
    // The listed files known not to be readable, in list order.
    QStringList unreadable_paths() const;

signals:
    void status_changed(const std::string& path);

private:
    void follow();
    // A result for the request `id`: taken while it is its file's latest.
    template <typename Change>
    void take(quint64 id, Change change);

    const SlideshowDocument& document_;
    std::unordered_map<std::string, PhotoStatus> statuses_;
    std::unordered_map<std::string, quint64> requests_;  // each file's latest
    std::unordered_map<std::string, double> requested_at_;  // the time of a clip's frame asked
    quint64 next_request_ = 1;
    ThumbnailLoader loader_;
};

}  // namespace vistaloom
