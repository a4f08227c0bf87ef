// SPDX-License-Identifier: GPL-2.0-or-later
#include "face_photos.h"

#include <stdexcept>

#include <QPainter>

namespace vistaloom::test_support {

QImage portrait() {
    static const QImage image = [] {
        const QImage loaded(QStringLiteral(
            "/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg"));
        if (loaded.isNull()) {
            throw std::runtime_error("the portrait of python-matplotlib-data is not installed");
        }
        return loaded.convertToFormat(QImage::Format_RGB888);
    }();
    return image;
}

QRect portrait_face() { return {161, 137, 216, 216}; }

QImage portraits_on_canvas(int width, int height, std::initializer_list<QPoint> places,
                           QSize size) {
    QImage canvas(width, height, QImage::Format_RGB888);
    canvas.fill(QColor(128, 128, 128));
    const QImage face = size.isEmpty() ? portrait()
                                       : portrait().scaled(size, Qt::IgnoreAspectRatio,
                                                           Qt::SmoothTransformation);
    QPainter painter(&canvas);
    for (const QPoint& place : places) painter.drawImage(place, face);
    painter.end();
    return canvas;
}

}  // namespace vistaloom::test_support
