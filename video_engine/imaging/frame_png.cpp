// SPDX-License-Identifier: GPL-2.0-or-later
#include <QImageWriter>
#include <QString>

#include <vistaloom/engine_error.h>
#include <vistaloom/frame_image.h>
#include <vistaloom/frame_png.h>

namespace vistaloom {

void write_frame_png(const Frame& frame, const std::filesystem::path& file) {
    QImageWriter writer(QString::fromStdString(file.string()), "png");
    // Quality 80 is zlib level 1: still lossless, several times faster to
    // write than the default, for a somewhat larger file.
    writer.setQuality(80);
    if (!writer.write(frame_image(frame))) {
        throw EngineError(ErrorKind::output_not_writable, file.string(),
                          "the PNG cannot be written (" + writer.errorString().toStdString() + ")");
    }
}

}  // namespace vistaloom
