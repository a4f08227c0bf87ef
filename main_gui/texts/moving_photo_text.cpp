// SPDX-License-Identifier: GPL-2.0-or-later
#include "texts/moving_photo_text.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace vistaloom {

// Prepares what the window shows for a photo that carries a video: the reason it stays still, a
// LIVE mark on its thumbnail, and a list of files to add without the videos that belong to a
// still. The three functions are independent and keep no state. live_videos_among decides which
// paths are such videos.
QString motion_fault_sentence(MotionFault fault) {
    switch (fault) {
    case MotionFault::none: return {};
    case MotionFault::video_cut_short:
        return QStringLiteral("この写真の動画は途中で切れているため、静止画として表示します。");
    case MotionFault::video_outside_file:
    case MotionFault::video_not_found:
        return QStringLiteral("この写真が示す位置に動画が見つからないため、静止画として表示します。");
    case MotionFault::video_undecodable:
        return QStringLiteral("この写真の動画を再生できないため、静止画として表示します。");
    case MotionFault::identifier_mismatch:
        return QStringLiteral("同じ名前の動画（MOV）は別の写真のものなので、静止画として表示します。");
    }
    return {};
}

QImage with_live_mark(QImage thumbnail) {
    QPainter painter(&thumbnail);
    QFont font = painter.font();
    font.setBold(true);
    // A quarter of the height but at least 8: 64 pixels give 16, 24 give 8.
    font.setPixelSize(std::max(8, thumbnail.height() / 4));
    painter.setFont(font);
    const QString mark = QStringLiteral("LIVE");
    const QRect text = QFontMetrics(font).boundingRect(mark).adjusted(-2, 0, 2, 0);
    const QRect band(1, 1, text.width(), text.height());
    painter.fillRect(band, QColor(0, 0, 0, 160));
    painter.setPen(Qt::white);
    painter.drawText(band, Qt::AlignCenter, mark);
    // The painter must let go of the image before it is returned.
    painter.end();
    return thumbnail;
}

QStringList without_live_videos(const QStringList& listed, const QStringList& adding) {
    std::vector<std::string> paths;
    // Listed paths come first, so adding[i] has the index listed.size() + i in the joined list:
    // with 3 listed, adding[1] is at 4.
    for (const QString& path : listed + adding) paths.push_back(path.toStdString());
    const std::vector<std::size_t> videos = live_videos_among(paths);
    QStringList kept;
    for (qsizetype i = 0; i < adding.size(); ++i) {
        const auto at = static_cast<std::size_t>(listed.size() + i);
        if (std::find(videos.begin(), videos.end(), at) == videos.end()) kept.append(adding[i]);
    }
    return kept;
}

}  // namespace vistaloom
