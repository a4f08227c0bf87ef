#include "test_images.h"

#include <stdexcept>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace vistaloom::testing {

QString write_image(const QTemporaryDir& dir, const QString& name, int width, int height,
                    QColor color) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(color);
    const QString path = dir.filePath(name);
    if (!image.save(path)) throw std::runtime_error("cannot write test image " + path.toStdString());
    return path;
}

QString write_garbage(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("this is not an image") < 0)
        throw std::runtime_error("cannot write test file " + path.toStdString());
    return path;
}

}  // namespace vistaloom::testing
