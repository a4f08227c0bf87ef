// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QImage>

#include "frame.h"

namespace vistaloom {

// The frame's pixels as a QImage, without copying them: valid while the
// frame lives (hold the FramePtr), and never to be written to.
inline QImage frame_image(const Frame& frame) {
    return QImage(frame.data(), frame.width(), frame.height(),
                  static_cast<qsizetype>(frame.stride()), QImage::Format_RGB888);
}

}  // namespace vistaloom
