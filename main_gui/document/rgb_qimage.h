// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QImage>

#include <vistaloom/rgb_image.h>

namespace vistaloom {

// An engine picture as a QImage of its own (a copy, so the picture may go);
// a null image for an empty one.
inline QImage qimage_of(const RgbImage& picture) {
    if (picture.empty()) return {};
    return QImage(picture.data(), picture.width(), picture.height(), static_cast<qsizetype>(picture.stride()),
                  QImage::Format_RGB888)
        .copy();
}

}  // namespace vistaloom
