#include "frame_png.h"

#include <QImage>
#include <QString>

#include "engine_error.h"

namespace vistaloom {

void write_frame_png(const Frame& frame, const std::filesystem::path& file) {
    const QImage image(frame.data(), frame.width(), frame.height(),
                       static_cast<qsizetype>(frame.stride()), QImage::Format_RGB888);
    if (!image.save(QString::fromStdString(file.string()), "PNG")) {
        throw EngineError(file.string() + ": cannot write the frame as PNG");
    }
}

}  // namespace vistaloom
