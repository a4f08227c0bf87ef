#include <QImage>
#include <QImageWriter>
#include <QString>

#include <ostream>

#include "arguments.h"
#include "commands.h"
#include "engine_error.h"
#include "video_engine.h"

namespace vistaloom::cli {

// Writes one image's fitted canvas frame, the same frame the video and the
// preview show, as a lossless PNG.
int run_still(std::span<const std::string> args, std::ostream& out, std::ostream&) {
    const ParsedArguments parsed(args, {{"--resize"}});
    const std::string mode = parsed.choice("--resize", {"fit", "fill"}, "fit");
    parsed.expect_positionals(2);
    const std::string& image_path = parsed.positionals()[0];
    const std::string& output_path = parsed.positionals()[1];

    const FramePtr frame = VideoEngine().process_image(image_path, mode);
    const QImage picture(frame->data(), frame->width(), frame->height(),
                         static_cast<qsizetype>(frame->stride()), QImage::Format_RGB888);
    QImageWriter writer(QString::fromStdString(output_path), "png");
    if (!writer.write(picture)) {
        throw EngineError(output_path + ": the PNG cannot be written (" +
                          writer.errorString().toStdString() + ")");
    }
    out << output_path << ": " << frame->width() << " × " << frame->height() << " " << mode
        << " frame written\n";
    return 0;
}

}  // namespace vistaloom::cli
