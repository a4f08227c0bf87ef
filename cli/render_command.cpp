// SPDX-License-Identifier: GPL-2.0-or-later
#include <charconv>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>

#include "arguments.h"
#include "commands.h"
#include <vistaloom/cover_order.h>
#include <vistaloom/engine_error.h>
#include <vistaloom/output_file.h>
#include "plan_json.h"
#include "progress_line.h"
#include <vistaloom/render_options.h>
#include <vistaloom/video_engine.h>

namespace vistaloom::cli {
namespace {

struct RenderArguments {
    std::vector<std::string> images;
    std::string output;
    int seconds = 3;
    int transition_interval = 0;
    std::string resize = "fit";
    Framing framing = Framing::center;
    std::size_t cover = 1;
    std::optional<std::uint64_t> seed;
    std::string plan_file;
    std::string frames_dir;
    std::string music;
    std::string fade = "none";
    bool beat_sync = false;
    bool fit_music = false;
    bool quiet = false;
};

template <typename Number>
std::optional<Number> number_option(const ParsedArguments& parsed, const std::string& option) {
    const std::optional<std::string> text = parsed.value(option);
    if (!text) return std::nullopt;
    Number value{};
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size()) {
        throw UsageError(option + " needs a whole number, not \"" + *text + "\"");
    }
    return value;
}

RenderArguments parse(std::span<const std::string> args) {
    static const std::map<std::string, int> intervals = {
        {"all", 0}, {"1", 1}, {"3", 3}, {"5", 5}, {"none", NO_TRANSITIONS}};
    const ParsedArguments parsed(args, {{"-o"}, {"--seconds"}, {"--transitions"}, {"--resize"},
                                        {"--cover"}, {"--seed"}, {"--plan"}, {"--frames"},
                                        {"--music"}, {"--fade"}, {"--beat-sync", false},
                                        {"--fit-music", false}, {"--quiet", false}, {"--framing"}});
    RenderArguments arguments;
    arguments.images = parsed.positionals();
    arguments.output = parsed.value("-o").value_or("");
    arguments.seconds = number_option<int>(parsed, "--seconds").value_or(3);
    if (arguments.seconds < 1 || arguments.seconds > 15) {
        throw UsageError("--seconds must be from 1 to 15");
    }
    arguments.transition_interval =
        intervals.at(parsed.choice("--transitions", {"all", "1", "3", "5", "none"}, "all"));
    arguments.resize = parsed.choice("--resize", {"fit", "fill"}, "fit");
    arguments.framing = parse_framing(parsed.choice("--framing", {"center", "faces"}, "center"));
    arguments.cover = number_option<std::size_t>(parsed, "--cover").value_or(1);
    arguments.seed = number_option<std::uint64_t>(parsed, "--seed");
    arguments.plan_file = parsed.value("--plan").value_or("");
    arguments.frames_dir = parsed.value("--frames").value_or("");
    arguments.music = parsed.value("--music").value_or("");
    arguments.fade = parsed.choice("--fade", {"none", "in", "out", "both"}, "none");
    arguments.beat_sync = parsed.has("--beat-sync");
    arguments.fit_music = parsed.has("--fit-music");
    arguments.quiet = parsed.has("--quiet");

    // Options that cannot take effect together are refused rather than one
    // of them being ignored: frames carry no sound, and go to no video file.
    if (parsed.has("--frames")) {
        for (const char* other : {"-o", "--music", "--fade"}) {
            if (parsed.has(other))
                throw UsageError(std::string("--frames cannot be used with ") + other);
        }
    }
    for (const char* music_option : {"--fade", "--beat-sync", "--fit-music"}) {
        if (parsed.has(music_option) && !parsed.has("--music")) {
            throw UsageError(std::string(music_option) + " needs --music");
        }
    }
    if (arguments.images.empty()) throw UsageError("no images given");
    if (arguments.output.empty() && arguments.frames_dir.empty()) {
        throw UsageError("no output given (-o OUTPUT.mp4, or --frames DIR)");
    }
    if (arguments.cover < 1 || arguments.cover > arguments.images.size()) {
        throw UsageError("--cover must be from 1 to the number of images");
    }
    return arguments;
}

void write_plan(const RenderPlan& plan, const std::string& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << plan_json(plan) << '\n';
    out.close();
    if (!out) throw EngineError(ErrorKind::output_not_writable, file, "cannot write the plan");
}

}  // namespace

// Makes the whole video (or its frames) from the images, with the progress
// on `err` as one updating line unless --quiet.
int run_render(std::span<const std::string> args, std::ostream&, std::ostream& err) {
    const RenderArguments arguments = parse(args);
    // As the window does: an output that cannot be replaced is refused
    // before minutes of work, and left as it is.
    if (arguments.frames_dir.empty()) check_output_file(arguments.output);
    RenderOptions options;
    options.seed = arguments.seed;
    options.frames_dir = arguments.frames_dir;
    options.framing = arguments.framing;
    options.beat_sync = arguments.beat_sync;
    options.fit_music = arguments.fit_music;
    if (!arguments.plan_file.empty()) {
        options.on_plan = [&](const RenderPlan& plan) { write_plan(plan, arguments.plan_file); };
    }
    ProgressLine progress(err);
    try {
        const VideoEngine engine;
        engine.create_video(cover_first(arguments.images, static_cast<long long>(arguments.cover) - 1), arguments.music, arguments.output,
                            arguments.seconds, arguments.transition_interval, arguments.resize,
                            arguments.fade,
                            arguments.quiet ? nullptr : &progress, options);
    } catch (...) {
        // The error goes on a line of its own.
        progress.finish();
        throw;
    }
    progress.finish();
    return 0;
}

}  // namespace vistaloom::cli
