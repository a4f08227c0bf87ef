// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <vistaloom/moving_photo.h>

namespace vistaloom {

// Why a photo that claims a video is shown still, as its row's tooltip says.
QString motion_fault_sentence(MotionFault fault);

// `thumbnail` with the "LIVE" mark in its upper left corner.
QImage with_live_mark(QImage thumbnail);

// `adding` without the Live Photo MOVs whose still is listed or added with
// them: the still's row plays them.
QStringList without_live_videos(const QStringList& listed, const QStringList& adding);

}  // namespace vistaloom
