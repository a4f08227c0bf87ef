// SPDX-License-Identifier: GPL-2.0-or-later
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <vistaloom/camera_roll.h>
#include <vistaloom/output_file.h>
#include <vistaloom/slideshow.h>
#include "arguments.h"
#include <vistaloom/project_file.h>
#include "commands.h"
#include "story_file.h"

namespace vistaloom::cli {
namespace {

struct PickRequest {
    int count = static_cast<int>(MAX_SLIDES);
    std::optional<double> seconds;  // as given; the story then carries it
    std::string output;
    std::vector<std::string> inputs;
    bool quiet = false;
};

std::string number_text(double value) {
    char text[32];
    return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

int parse_count(const std::string& text) {
    int count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size() || count < 1 ||
        count > static_cast<int>(MAX_SLIDES)) {
        throw UsageError("--count must be a whole number from 1 to " + std::to_string(MAX_SLIDES) + ", not \"" +
                         text + "\"");
    }
    return count;
}

PickRequest parse_pick(std::span<const std::string> args, std::ostream& err) {
    const ParsedArguments parsed(args, {{"-o"}, {"--count"}, {"--length"}, {"--seconds"}, {"--quiet", false}});
    PickRequest request;
    request.quiet = parsed.has("--quiet");
    if (const std::optional<std::string> seconds = parsed.value("--seconds")) {
        request.seconds = parse_hold_seconds(*seconds);
        if (!request.seconds) throw UsageError("--seconds must be a number from 1 to 15, not \"" + *seconds + "\"");
    }
    const std::optional<std::string> count = parsed.value("--count"), length = parsed.value("--length");
    if (count && length) throw UsageError("--count and --length cannot both be given");
    if (count) request.count = parse_count(*count);
    if (length) {
        const std::optional<double> value = parse_positive_decimal(*length);
        const double seconds = request.seconds.value_or(Slideshow{}.seconds_per_slide);
        if (!value || *value < seconds) {
            throw UsageError("--length must be a number of seconds that holds at least one slide of " +
                             number_text(seconds) + " seconds, not \"" + *length + "\"");
        }
        request.count = slides_for_length(*value, seconds);
        if (*value / seconds >= static_cast<double>(MAX_SLIDES) + 1 && !request.quiet) {
            err << "note: " << *length << " seconds hold more than " << MAX_SLIDES << " slides; "
                << MAX_SLIDES << " are chosen\n";
        }
    }
    request.output = parsed.value("-o").value_or("");
    if (request.output.empty()) throw UsageError("-o STORY.tsv is required");
    request.inputs = parsed.positionals();
    if (request.inputs.empty()) throw UsageError("no folder or photo given");
    return request;
}

// A shot's time as the camera's clock showed it: "2026-08-01 10:15:00".
std::string clock_text(const ShootingTime& clock) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", clock.date.year, clock.date.month,
                  clock.date.day, clock.hour, clock.minute, clock.second);
    return text;
}

// Chosen, or why not: the pick dialog's words.
std::string_view choice_text(const RollShot& shot) {
    if (shot.chosen) return "選択";
    switch (shot.reject) {
    case RejectReason::blurred: return "ぶれ";
    case RejectReason::similar: return "似た写真";
    case RejectReason::screenshot: return "スクリーンショット";
    case RejectReason::none: break;
    }
    return "未選択";
}

}  // namespace

// Reads the roll the arguments name, chooses the best shot of as many of
// its moments as asked for and writes them as a story file, in shooting
// order. Unreadable files are listed on `err` and left out; unless quiet,
// every shot is listed on `out` with its time and whether it was chosen.
int run_pick(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    const PickRequest request = parse_pick(args, err);
    RollFiles files = list_roll_files(request.inputs);
    for (const SkippedRollFile& skipped : files.skipped) err << "skipped: " << skipped.path << ": " << skipped.reason << "\n";
    if (files.more_than_allowed) {
        throw UsageError("more than " + std::to_string(MAX_ROLL_FILES) + " photos and clips found; name fewer folders");
    }
    std::erase_if(files.files, [&](const std::string& path) {
        if (fits_story_path(path)) return false;
        err << "skipped: " << path << ": a story file cannot hold this name\n";
        return true;
    });
    if (files.files.empty()) throw UsageError("no photo or clip found");
    check_output_file(request.output);

    std::mutex progress_mutex;
    bool shown = false;
    RollReading reading;
    if (!request.quiet) {
        reading.progress = [&](std::size_t done, std::size_t total) {
            const std::lock_guard lock(progress_mutex);
            err << "\rreading " << done << "/" << total << std::flush;
            shown = true;
        };
    }
    CameraRoll roll = read_camera_roll(files.files, reading);
    if (shown) err << "\n";
    for (const SkippedRollFile& skipped : roll.skipped) err << "skipped: " << skipped.path << ": " << skipped.reason << "\n";
    if (roll.shots.empty()) throw std::runtime_error("none of the " + std::to_string(files.files.size()) + " files could be read");

    choose_shots(roll, request.count);
    std::vector<Slide> slides;
    for (const RollShot& shot : roll.shots) {
        if (!shot.chosen) continue;
        // A story's relative paths are taken from its own folder.
        Slide slide{std::filesystem::absolute(shot.path).lexically_normal().string(), {}, {}};
        if (!shot.clip) slide.seconds = request.seconds;
        slides.push_back(std::move(slide));
    }
    if (slides.empty()) {
        throw std::runtime_error("no shot could be chosen: each of the " + std::to_string(roll.shots.size()) +
                                 " is blurred or a screenshot");
    }
    write_story_file(request.output, slides);
    if (!request.quiet) {
        for (const RollShot& shot : roll.shots)
            out << clock_text(shot.clock) << "  " << choice_text(shot) << "  " << shot.path << "\n";
    }
    out << request.output << ": " << slides.size() << " slides chosen from " << roll.shots.size() << " shots\n";
    return 0;
}

}  // namespace vistaloom::cli
