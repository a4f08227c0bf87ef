// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <ranges>

#include "arguments.h"
#include <vistaloom/clip_trim.h>
#include "caption_style_options.h"
#include "card_options.h"
#include <vistaloom/project_file.h>
#include "commands.h"
#include "music_start_option.h"
#include <vistaloom/destination.h>
#include <vistaloom/destination_check.h>
#include <vistaloom/engine_error.h>
#include <vistaloom/output_file.h>
#include "plan_json.h"
#include "progress_line.h"
#include <vistaloom/render.h>
#include <vistaloom/slideshow.h>
#include <vistaloom/slideshow_plan.h>
#include "story_file.h"

namespace vistaloom::cli {
namespace {

// What a render command line asks for: the slideshow, and where it goes.
struct RenderRequest {
    Slideshow slideshow;
    std::string output;
    std::string plan_file;
    std::string frames_dir;
    bool quiet = false;
    // The story's setting lines this program does not know, skipped.
    std::vector<std::string> notes;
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

// The slides from the image arguments, or from --story with its settings;
// each with the video's seconds and no caption when it comes as an argument.
Project project_of(const ParsedArguments& parsed) {
    const std::optional<std::string> story = parsed.value("--story");
    if (story) {
        if (story->empty()) throw UsageError("--story needs a file");
        if (!parsed.positionals().empty())
            throw UsageError("--story cannot be used with image arguments");
        return read_project_or_refuse(*story);
    }
    Project project;
    for (const std::string& image : parsed.positionals()) project.slideshow.slides.push_back({image, {}, {}});
    return project;
}

Destination destination_option(const ParsedArguments& parsed) {
    const std::optional<std::string> name = parsed.value("--destination");
    if (!name) return Destination::standard;
    if (const std::optional<Destination> destination = parse_destination(*name)) return *destination;
    std::string names;
    for (const Destination destination : ALL_DESTINATIONS) {
        names += names.empty() ? "" : ", ";
        names += name_of(destination);
    }
    throw UsageError("--destination must be one of " + names + ", not \"" + *name + "\"");
}

// The engine's check that the video fits its destination, refused as a
// command line that cannot run: a video too long for its place is not made.
template <typename Described>
void check_fits_destination(const Described& video) {
    try {
        check_destination(video);
    } catch (const TooLongForDestination& error) {
        throw UsageError("--destination " + std::string(error.what()));
    }
}

// A story's trimmed slides (in list order, each on its line of the
// project) against their files, before any work: a trim of
// a photo without a video, or from past its video's end, is refused naming
// its line; an out point past the end plays to the end, with a note.
void check_trims(const std::vector<Slide>& slides, const Project& project, const std::string& story,
                 std::vector<std::string>& notes) {
    for (std::size_t i = 0; i < slides.size() && i < project.slide_lines.size(); ++i) {
        if (!slides[i].trimmed()) continue;
        const std::string line = story + ":" + std::to_string(project.slide_lines[i]) + ": ";
        const ClipTrimCheck check = check_clip_trim(slides[i]);
        const std::string length = decimal_text(check.video_seconds);
        switch (check.problem) {
        case ClipTrimCheck::Problem::not_a_video:
            throw UsageError(line + "in= and out= trim a clip or a moving photo's video, and " + slides[i].path +
                             " has none");
        case ClipTrimCheck::Problem::in_past_end:
            throw UsageError(line + "the in point " + decimal_text(slides[i].clip_in.value_or(0)) +
                             " is not before the end of the video (" + length + " s)");
        case ClipTrimCheck::Problem::none: break;
        }
        if (check.out_past_end) {
            notes.push_back(line + "note: the out point " + decimal_text(*slides[i].clip_out) +
                            " is past the end of the video (" + length + " s); it plays to its end");
        }
    }
}

// The song the start is in; none without music.
std::string first_song(const MusicSettings& music) { return music.songs.empty() ? std::string() : music.songs.front(); }

RenderRequest parse(std::span<const std::string> args) {
    static const std::map<std::string, int> intervals = {
        {"all", 0}, {"1", 1}, {"3", 3}, {"5", 5}, {"none", NO_TRANSITIONS}};
    const ParsedArguments parsed(
        args, with_caption_style_options(
                  {{"-o"}, {"--aspect"}, {"--seconds"}, {"--transitions"}, {"--resize"}, {"--cover"},
                   {"--seed"}, {"--plan"}, {"--frames"}, {"--music", true, true}, {"--fade"}, {"--loudness"},
                   {"--beat-sync", false}, {"--fit-music", false}, {"--clip-sound", false}, {"--quiet", false},
                   {"--framing"}, {"--story"}, {"--date-stamp", false}, {"--music-start"},
                   {"--moving-photos", false}, {"--destination"}, {"--title"}, {"--subtitle"}, {"--ending"},
                   {"--card-seconds"}}));
    RenderRequest request;
    Slideshow& slideshow = request.slideshow;
    slideshow.canvas = parsed.aspect();
    if (const std::optional<std::string> seconds = parsed.value("--seconds")) {
        const std::optional<double> value = parse_hold_seconds(*seconds);
        if (!value) throw UsageError("--seconds must be a number from 1 to 15, not \"" + *seconds + "\"");
        slideshow.seconds_per_slide = *value;
    }
    slideshow.transition_interval =
        intervals.at(parsed.choice("--transitions", {"all", "1", "3", "5", "none"}, "all"));
    slideshow.resize = parse_resize_mode(parsed.choice("--resize", {"fit", "fill"}, "fit"));
    slideshow.framing = parse_framing(parsed.choice("--framing", {"center", "faces"}, "center"));
    const std::optional<std::size_t> cover_option = number_option<std::size_t>(parsed, "--cover");
    slideshow.seed = number_option<std::uint64_t>(parsed, "--seed");
    slideshow.music.songs = parsed.values("--music");
    if (slideshow.music.songs.size() > MAX_SONGS)
        throw UsageError("--music is given " + std::to_string(slideshow.music.songs.size()) +
                         " times; the music holds " + std::to_string(MAX_SONGS) + " songs at most");
    if (const std::optional<std::string> loudness = parsed.value("--loudness")) {
        const std::optional<LoudnessSetting> setting = parse_loudness(*loudness);
        if (!setting)
            throw UsageError("--loudness must be a number of LUFS from " +
                             std::to_string(static_cast<int>(MIN_LOUDNESS_LUFS)) + " to " +
                             std::to_string(static_cast<int>(MAX_LOUDNESS_LUFS)) + ", auto or off, not \"" +
                             *loudness + "\"");
        slideshow.loudness = *setting;
    }
    slideshow.music.fade =
        parse_fade_mode(parsed.choice("--fade", {"none", "in", "out", "both"}, "none"));
    slideshow.music.beat_sync = parsed.has("--beat-sync");
    slideshow.music.fit_music = parsed.has("--fit-music");
    slideshow.date_stamp = parsed.has("--date-stamp");
    slideshow.moving_photos = parsed.has("--moving-photos");
    slideshow.music.clip_sound = parsed.has("--clip-sound");
    slideshow.destination = destination_option(parsed);
    slideshow.caption_style = caption_style_options(parsed, {});
    slideshow.cards = card_options(parsed);
    request.output = parsed.value("-o").value_or("");
    request.plan_file = parsed.value("--plan").value_or("");
    request.frames_dir = parsed.value("--frames").value_or("");
    request.quiet = parsed.has("--quiet");

    // Options that cannot take effect together are refused rather than one
    // of them being ignored: frames carry no sound, and go to no video file.
    if (parsed.has("--frames")) {
        for (const char* other : {"-o", "--music", "--fade", "--destination", "--loudness"}) {
            if (parsed.has(other))
                throw UsageError(std::string("--frames cannot be used with ") + other);
        }
    }
    for (const char* music_option : {"--fade", "--beat-sync", "--fit-music", "--clip-sound", "--music-start"}) {
        // A story may name the music itself; it is looked at once read.
        if (parsed.has(music_option) && !parsed.has("--music") && !parsed.has("--story")) {
            throw UsageError(std::string(music_option) + " needs --music");
        }
    }
    if (parsed.positionals().empty() && !parsed.has("--story")) throw UsageError("no images given");
    if (request.output.empty() && request.frames_dir.empty()) {
        throw UsageError("no output given (-o OUTPUT.mp4, or --frames DIR)");
    }
    // Last of the checks: the story is read only for a command line that
    // is otherwise right.
    Project project = project_of(parsed);
    slideshow.slides = std::move(project.slideshow.slides);
    // The story's settings, each unless the command line gives its own.
    const std::string story = parsed.value("--story").value_or("");
    for (const ProjectSettingLine& setting : project.settings) {
        if (!parsed.has("--" + setting.key)) copy_project_setting(setting.key, project.slideshow, slideshow);
    }
    for (const char* music_option : {"--fade", "--beat-sync", "--fit-music", "--clip-sound", "--music-start"}) {
        if (parsed.has(music_option) && slideshow.music.songs.empty()) {
            throw UsageError(std::string(music_option) + " needs --music");
        }
    }
    for (const ProjectNote& note : project.notes) {
        request.notes.push_back(story + ":" + std::to_string(note.line) +
                                ": note: the setting \"" + note.key + "\" is not known here and is skipped");
    }
    const std::size_t cover = cover_option.value_or(slideshow.cover + 1);
    if (cover < 1 || cover > slideshow.slides.size()) {
        throw UsageError("--cover must be from 1 to the number of images");
    }
    slideshow.cover = cover - 1;
    // The start is checked against the music the video has, wherever each was given.
    if (const std::optional<std::string> start = parsed.value("--music-start")) {
        slideshow.music.start = music_start_of(*start, first_song(slideshow.music));
    } else if (const auto setting = std::find_if(project.settings.rbegin(), project.settings.rend(),
                                                 [](const ProjectSettingLine& line) { return line.key == "music-start"; });
               setting != project.settings.rend()) {
        // The project's last line of it is the one read.
        check_music_start(slideshow.music.start, first_song(slideshow.music),
                          story + ":" + std::to_string(setting->line) + ": music-start " + setting->value);
    }
    check_trims(slideshow.slides, project, story, request.notes);
    return request;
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
    const RenderRequest request = parse(args);
    // As the window does: an output that cannot be replaced is refused
    // before minutes of work, and left as it is.
    if (request.frames_dir.empty()) check_output_file(request.output);
    for (const std::string& note : request.notes) err << note << '\n';
    check_fits_destination(request.slideshow);
    ProgressLine progress_line(err);
    ProgressSink* const progress = request.quiet ? nullptr : &progress_line;
    try {
        const SlideshowPlan slideshow_plan = plan(request.slideshow, progress);
        // Clips and music timing give the length only once planned.
        check_fits_destination(slideshow_plan);
        if (!request.plan_file.empty()) write_plan(slideshow_plan.choices(), request.plan_file);
        if (request.frames_dir.empty()) {
            render(slideshow_plan, request.output, progress);
        } else {
            render_frames(slideshow_plan, request.frames_dir, progress);
        }
    } catch (...) {
        // The error goes on a line of its own.
        progress_line.finish();
        throw;
    }
    progress_line.finish();
    return 0;
}

}  // namespace vistaloom::cli
