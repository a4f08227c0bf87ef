#include "frame_png.h"

#include <QImage>
#include <QString>

#include "engine_error.h"

namespace vistaloom {

void write_frame_png(const Frame& frame, const std::filesystem::path& file) {
    const QImage image(frame.data(), frame.width(), frame.height(),
                       static_cast<qsizetype>(frame.stride()), QImage::Format_RGB888);
    // Quality 80 is zlib level 1: still lossless, several times faster to
    // write than the default, for a somewhat larger file.
    constexpr int fast_png_quality = 80;
    if (!image.save(QString::fromStdString(file.string()), "PNG", fast_png_quality)) {
        throw EngineError(file.string() + ": cannot write the frame as PNG");
    }
}

}  // namespace vistaloom
