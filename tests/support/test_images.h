// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <string>

#include <vistaloom/frame.h>
#include <vistaloom/rgb_image.h>

namespace vistaloom::test_support {

// A deterministic picture with what photos have: smooth gradients, fine
// texture, hard edges and noise.
RgbImage photo_like(int width, int height);

// The same picture as a QImage in RGB888.
QImage photo_like_qimage(int width, int height);

// `image` encoded as a JPEG file's bytes (Qt's default quality).
QByteArray jpeg_of(const QImage& image);

// A temporary folder for image files made by a test, removed with it.
class ImageFiles {
public:
    ImageFiles();
    // Saves `image` as `name` in `format` ("png", "jpg", ...) and returns its path.
    std::string save(const QImage& image, const QString& name, const char* format = nullptr,
                     int quality = -1) const;
    // Writes raw bytes as `name` and returns its path.
    std::string write(const QString& name, const QByteArray& bytes) const;
    std::string path(const QString& name) const;

private:
    QTemporaryDir dir_;
};

// A canvas-sized picture with smooth gradients and grain, so no kernel sees
// uniform data it could shortcut.
FramePtr photo_like_frame(unsigned seed, int width = 1080, int height = 1920);

// Writes a small solid-colour image into `dir` and returns its path. The
// format follows the file name's extension.
QString write_image(const QTemporaryDir& dir, const QString& name, int width, int height,
                    QColor color = Qt::darkCyan);

// Writes a file with an image's name that holds no image.
QString write_garbage(const QTemporaryDir& dir, const QString& name);

// The message of the EngineError that decoding the image at `path` throws,
// or "" when it decodes.
std::string decode_error(const std::string& path);

// Reads a whole file.
QByteArray file_bytes(const std::string& path);

// `jpeg` with an EXIF block holding only the Orientation tag (1–8), put
// right after the start marker, written big-endian ("MM") or little-endian
// ("II") as cameras do.
QByteArray with_orientation_tag(QByteArray jpeg, int orientation, bool little_endian = false);

// Smooth, so lossy coding changes it little, and unlike itself under every
// turn and mirror: red grows to the right, blue downwards, a green block
// sits in the top-left quarter. In RGB32.
QImage smooth_asymmetric_picture(int width, int height);

// Mean absolute difference per channel between `decoded` and the colours of
// `expected`, which must be the same size.
double mean_difference(const RgbImage& decoded, const QImage& expected);

// `stored` as a viewer shows it for an orientation tag (1–8), made with Qt's
// own mirror and rotation: 2–4 mirror left-right, turn 180°, mirror top-bottom;
// 6 and 8 turn 90° clockwise and anticlockwise; 5 and 7 mirror left-right,
// then turn 90° anticlockwise and clockwise. In RGB32.
QImage shown_upright(const QImage& stored, int orientation);

}  // namespace vistaloom::test_support
