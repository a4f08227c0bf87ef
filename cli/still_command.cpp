// SPDX-License-Identifier: GPL-2.0-or-later
#include <optional>
#include <ostream>
#include <string>

#include "arguments.h"
#include "caption_style_options.h"
#include "commands.h"
#include <vistaloom/caption_text.h>
#include <vistaloom/frame_png.h>
#include <vistaloom/shooting_date.h>
#include <vistaloom/slide_text.h>
#include <vistaloom/video_engine.h>

namespace vistaloom::cli {

// Writes one image's fitted canvas frame, the same frame the video and the
// preview show, as a lossless PNG, with the slide's words when asked for.
int run_still(std::span<const std::string> args, std::ostream& out, std::ostream&) {
    const ParsedArguments parsed(args, with_caption_style_options({{"--aspect"}, {"--resize"}, {"--framing"},
                                                                  {"--caption"}, {"--date-stamp", false}}));
    const CanvasSize canvas = canvas_size(parsed.aspect());
    const std::string mode = parsed.choice("--resize", {"fit", "fill"}, "fit");
    const Framing framing =
        parse_framing(parsed.choice("--framing", {"center", "faces"}, "center"));
    SlideText text{parsed.value("--caption").value_or(""), "", caption_style_options(parsed, {})};
    if (caption_too_long(text.caption)) {
        throw UsageError("--caption takes at most " + std::to_string(MAX_CAPTION_CHARACTERS) +
                         " characters");
    }
    parsed.expect_positionals(2);
    const std::string& image_path = parsed.positionals()[0];
    const std::string& output_path = parsed.positionals()[1];

    FramePtr frame = VideoEngine(canvas).process_image(image_path, mode, framing);
    if (parsed.has("--date-stamp")) {
        // A photo without a readable date gets no stamp.
        if (const std::optional<ShootingDate> date = read_shooting_date(image_path)) {
            text.date_stamp = date_stamp_text(*date);
        }
    }
    frame = draw_slide_text(frame, text);
    write_frame_png(*frame, output_path);
    out << output_path << ": " << frame->width() << " × " << frame->height() << " " << mode
        << " frame written\n";
    return 0;
}

}  // namespace vistaloom::cli
