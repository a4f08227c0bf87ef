#include "render_command.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "engine_error.h"
#include "plan_json.h"
#include "progress_line.h"
#include "render_options.h"
#include "video_engine.h"

namespace vistaloom::cli {
namespace {

// A mistake in the command line: reported with the usage, exit code 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RenderArguments {
    std::vector<std::string> images;
    std::string output;
    int seconds = 3;
    int transition_interval = 0;
    std::string resize = "fit";
    std::size_t cover = 1;
    std::optional<std::uint64_t> seed;
    std::string plan_file;
    std::string frames_dir;
    std::string music;
    std::string fade = "none";
    bool quiet = false;
};

template <typename Number>
Number parse_number(const std::string& option, const std::string& text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw UsageError(option + " needs a whole number, not \"" + text + "\"");
    }
    return value;
}

RenderArguments parse(const std::vector<std::string>& args) {
    static const std::map<std::string, int> intervals = {
        {"all", 0}, {"1", 1}, {"3", 3}, {"5", 5}, {"none", 999}};
    RenderArguments parsed;
    bool options_done = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string word = args[i];
        if (options_done || word.empty() || word[0] != '-' || word == "-") {
            parsed.images.push_back(word);
            continue;
        }
        if (word == "--") {
            options_done = true;
            continue;
        }
        if (word == "--quiet") {
            parsed.quiet = true;
            continue;
        }
        // --name VALUE or --name=VALUE
        std::optional<std::string> value;
        if (const auto equals = word.find('='); word.starts_with("--") && equals != std::string::npos) {
            value = word.substr(equals + 1);
            word.resize(equals);
        }
        auto take_value = [&]() -> std::string {
            if (value) return *value;
            if (i + 1 >= args.size()) throw UsageError(word + " needs a value");
            return args[++i];
        };
        if (word == "-o" || word == "--output") {
            parsed.output = take_value();
        } else if (word == "--seconds") {
            parsed.seconds = parse_number<int>(word, take_value());
            if (parsed.seconds < 1 || parsed.seconds > 15) throw UsageError("--seconds must be from 1 to 15");
        } else if (word == "--transitions") {
            const std::string choice = take_value();
            const auto found = intervals.find(choice);
            if (found == intervals.end()) throw UsageError("--transitions must be all, 1, 3, 5 or none");
            parsed.transition_interval = found->second;
        } else if (word == "--resize") {
            parsed.resize = take_value();
            if (parsed.resize != "fit" && parsed.resize != "fill") throw UsageError("--resize must be fit or fill");
        } else if (word == "--cover") {
            parsed.cover = parse_number<std::size_t>(word, take_value());
        } else if (word == "--seed") {
            parsed.seed = parse_number<std::uint64_t>(word, take_value());
        } else if (word == "--plan") {
            parsed.plan_file = take_value();
        } else if (word == "--frames") {
            parsed.frames_dir = take_value();
        } else if (word == "--music") {
            parsed.music = take_value();
        } else if (word == "--fade") {
            parsed.fade = take_value();
            if (parsed.fade != "none" && parsed.fade != "in" && parsed.fade != "out" && parsed.fade != "both")
                throw UsageError("--fade must be none, in, out or both");
        } else {
            throw UsageError("unknown option " + word);
        }
    }
    if (parsed.images.empty()) throw UsageError("no images given");
    if (parsed.output.empty() && parsed.frames_dir.empty()) throw UsageError("no output given (-o OUTPUT.mp4)");
    if (parsed.cover < 1 || parsed.cover > parsed.images.size()) {
        throw UsageError("--cover must be from 1 to the number of images");
    }
    return parsed;
}

// The cover is taken out of the list and put in front, as the window does.
std::vector<std::string> video_order(const RenderArguments& arguments) {
    std::vector<std::string> order = arguments.images;
    const auto cover = order.begin() + static_cast<std::ptrdiff_t>(arguments.cover - 1);
    std::rotate(order.begin(), cover, cover + 1);
    return order;
}

void write_plan(const RenderPlan& plan, const std::string& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << plan_json(plan) << '\n';
    out.close();
    if (!out) throw EngineError(file + ": cannot write the plan");
}

}  // namespace

const char* render_usage() {
    return "usage: vistaloom-cli render [options] -o OUTPUT.mp4 IMAGE...\n"
           "  --seconds N          seconds per image, 1 to 15 (default 3)\n"
           "  --transitions all|1|3|5|none\n"
           "                       which joins get a transition (default all)\n"
           "  --resize fit|fill    how images fill the frame (default fit)\n"
           "  --cover N            image N (1-based) opens the video (default 1)\n"
           "  --seed N             repeat the same random choices\n"
           "  --plan FILE          write the choices made as JSON\n"
           "  --frames DIR         write every frame as PNG instead of an MP4\n"
           "  --music FILE         music under the video, cut to its length; a file\n"
           "                       that is missing or cannot be decoded gives no sound\n"
           "  --fade none|in|out|both\n"
           "                       which ends of the music fade (default none)\n"
           "  --quiet              no progress line\n";
}

int run_render(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
    RenderArguments arguments;
    try {
        arguments = parse(args);
    } catch (const UsageError& error) {
        err << "error: " << error.what() << '\n' << render_usage();
        return 2;
    }

    RenderOptions options;
    options.seed = arguments.seed;
    options.frames_dir = arguments.frames_dir;
    if (!arguments.plan_file.empty()) {
        options.on_plan = [&](const RenderPlan& plan) { write_plan(plan, arguments.plan_file); };
    }
    ProgressLine progress(err);
    try {
        const VideoEngine engine;
        engine.create_video(video_order(arguments), arguments.music, arguments.output,
                            arguments.seconds, arguments.transition_interval, arguments.resize,
                            arguments.fade,
                            arguments.quiet ? nullptr : &progress, options);
    } catch (const std::exception& error) {
        progress.finish();
        err << "error: " << error.what() << '\n';
        return 1;
    }
    progress.finish();
    return 0;
}

}  // namespace vistaloom::cli
