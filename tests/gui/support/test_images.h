#pragma once

#include <QColor>
#include <QString>

class QTemporaryDir;

namespace vistaloom::testing {

// Writes a small solid-colour image into `dir` and returns its path. The
// format follows the file name's extension.
QString write_image(const QTemporaryDir& dir, const QString& name, int width, int height,
                    QColor color = Qt::darkCyan);

// Writes a file with an image's name that holds no image.
QString write_garbage(const QTemporaryDir& dir, const QString& name);

}  // namespace vistaloom::testing
