// SPDX-License-Identifier: GPL-2.0-or-later
#include <ostream>

#include "arguments.h"
#include "commands.h"
#include <vistaloom/frame_png.h>
#include <vistaloom/video_engine.h>

namespace vistaloom::cli {

// Writes one image's fitted canvas frame, the same frame the video and the
// preview show, as a lossless PNG.
int run_still(std::span<const std::string> args, std::ostream& out, std::ostream&) {
    const ParsedArguments parsed(args, {{"--aspect"}, {"--resize"}, {"--framing"}});
    const CanvasSize canvas = canvas_size(parsed.aspect());
    const std::string mode = parsed.choice("--resize", {"fit", "fill"}, "fit");
    const Framing framing =
        parse_framing(parsed.choice("--framing", {"center", "faces"}, "center"));
    parsed.expect_positionals(2);
    const std::string& image_path = parsed.positionals()[0];
    const std::string& output_path = parsed.positionals()[1];

    const FramePtr frame = VideoEngine(canvas).process_image(image_path, mode, framing);
    write_frame_png(*frame, output_path);
    out << output_path << ": " << frame->width() << " × " << frame->height() << " " << mode
        << " frame written\n";
    return 0;
}

}  // namespace vistaloom::cli
