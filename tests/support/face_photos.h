// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <initializer_list>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace vistaloom::test_support {

// A public-domain portrait with one frontal face: the official US Navy
// photograph of Grace Hopper (512 × 600) that matplotlib ships as sample
// data (Debian's python-matplotlib-data).
QImage portrait();

// Where its face is, as the detector boxes it (brows to chin), in the
// portrait's own pixels.
QRect portrait_face();

// A grey width × height canvas with the portrait, scaled to `size` (or as
// it is), pasted with its top-left corner at each of `places`. In RGB888.
QImage portraits_on_canvas(int width, int height, std::initializer_list<QPoint> places,
                           QSize size = {});

}  // namespace vistaloom::test_support
