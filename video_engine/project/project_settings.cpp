// SPDX-License-Identifier: GPL-2.0-or-later
// The setting lines, one row each. A setting added to Slideshow is one more
// row here: its key, how its value is written and read.
#include "project_settings.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

#include <vistaloom/canvas.h>
#include <vistaloom/caption_style.h>
#include <vistaloom/caption_text.h>
#include <vistaloom/destination.h>
#include <vistaloom/modes.h>
#include <vistaloom/named_choice.h>
#include <vistaloom/project_file.h>
#include "field_text.h"

namespace vistaloom {
namespace {

// Holds the table of setting lines: each row joins a key to functions that write its value from a
// Slideshow and read it back. project_settings hands out the rows, and setting_values gets a row's
// text by whichever of write and write_lines it has. A reader returns false for a value it does
// not take and leaves the error to its caller. The rows have no state of their own; what they need
// comes in as the Slideshow and the ProjectPaths. Named choices share read_mode, and decimal
// numbers are written by decimal_text in a form parse_plain_decimal can read.
std::string on_off(bool value) { return value ? "on" : "off"; }


// The whole text must be a number that fits the type: "12x", empty text and an overflow all give
// nullopt, and for the unsigned types used here so does "-1".
template <typename Number>
std::optional<Number> whole_number(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Read both ways, name to interval and back, so the two stay in step; a name missing here is
// refused.
constexpr std::array<std::pair<std::string_view, int>, 5> INTERVALS = {
    {{"all", 0}, {"1", 1}, {"3", 3}, {"5", 5}, {"none", NO_TRANSITIONS}}};

// `field` keeps its old value when no name matches.
template <typename Mode, std::size_t N>
bool read_mode(std::string_view value, const std::array<Mode, N>& modes, Mode& field) {
    const std::optional<Mode> mode = parse_named_choice(value, modes);
    if (mode) field = *mode;
    return mode.has_value();
}

constexpr std::array<ResizeMode, 2> RESIZE_MODES = {ResizeMode::fit, ResizeMode::fill};
constexpr std::array<Framing, 2> FRAMINGS = {Framing::center, Framing::faces};
constexpr std::array<FadeMode, 4> FADE_MODES = {FadeMode::none, FadeMode::in, FadeMode::out,
                                                FadeMode::both};

// A card's words, one line: up to MAX_CARD_CHARACTERS, cleaned as they are
// set (clean_caption) before their "\n" are read, so that what a line reads
// it writes again.
bool read_card_words(std::string_view value, std::string& field) {
    std::string words = words_of_field(clean_caption(value));
    // Counted after "\n" has become a line break; on refusal `field` stays as it was.
    if (card_text_too_long(words)) return false;
    field = std::move(words);
    return true;
}

// The subtitle's value that asks for the photos' shooting days.
constexpr std::string_view SUBTITLE_FROM_DATES = "auto";

// A caption's choice for the whole video, by its name.
template <auto Member, auto& All>
constexpr ProjectSetting caption_setting(std::string_view key) {
    // Member and All are template arguments, not captures, so the lambdas still convert to the
    // plain function pointers a ProjectSetting holds.
    return {key, [](const Slideshow& s, const ProjectPaths&) { return std::string(name_of(s.caption_style.*Member)); },
            [](std::string_view v, const ProjectPaths&, Slideshow& s) {
                return read_mode(v, All, s.caption_style.*Member);
            }};
}

// The order here is the order project_text writes. The size has to match the rows: too small does
// not compile, too large leaves rows with an empty key and null functions.
const std::array<ProjectSetting, 26> SETTINGS = {{
    {"aspect", [](const Slideshow& s, const ProjectPaths&) { return std::string(name_of(s.canvas)); },
     [](std::string_view v, const ProjectPaths&, Slideshow& s) {
         return read_mode(v, ALL_CANVAS_SHAPES, s.canvas);
     }},
    {"seconds", [](const Slideshow& s, const ProjectPaths&) { return decimal_text(s.seconds_per_slide); },
     [](std::string_view v, const ProjectPaths&, Slideshow& s) {
         // Shares its range with a slide line's own seconds; the old value stays on refusal.
         const std::optional<double> seconds = parse_hold_seconds(v);
         if (seconds) s.seconds_per_slide = *seconds;
         return seconds.has_value();
     }},
    {"transitions",
     [](const Slideshow& s, const ProjectPaths&) {
         for (const auto& [name, interval] : INTERVALS)
             if (interval == s.transition_interval) return std::string(name);
         // An interval without a name, such as 2, is written as "all".
         return std::string("all");
     },
     [](std::string_view v, const ProjectPaths&, Slideshow& s) {
         for (const auto& [name, interval] : INTERVALS) {
             if (name == v) {
                 s.transition_interval = interval;
                 return true;
             }
         }
         return false;
     }},
    {"resize", [](const Slideshow& s, const ProjectPaths&) { return std::string(name_of(s.resize)); },
     [](std::string_view v, const ProjectPaths&, Slideshow& s) { return read_mode(v, RESIZE_MODES, s.resize); }},
    {"framing", [](const Slideshow& s, const ProjectPaths&) { return std::string(name_of(s.framing)); },
     [](std::string_view v, const ProjectPaths&, Slideshow& s) { return read_mode(v, FRAMINGS, s.framing); }},
    // Counted from 1, as --cover is; checked against the slides once all are read.
    {"cover", [](const Slideshow& s, const ProjectPaths&) { return std::to_string(s.cover + 1); },
     [](std::string_view v, const ProjectPaths&, Slideshow& s) {
         const std::optional<std::size_t> cover = whole_number<std::size_t>(v);
         // 0 has to be refused before the subtraction, where it would wrap to a huge index. "3" is
         // stored as 2. MAX_SLIDES is the only upper limit known here; parse_project compares with
         // the real count.
         if (!cover || *cover < 1 || *cover > MAX_SLIDES) return false;
         s.cover = *cover - 1;
         return true;
     }},
    // "none": the random choices differ each time.
    {"seed",
     [](const Slideshow& s, const ProjectPaths&) {
         return s.seed ? std::to_string(*s.seed) : std::string("none");
     },
     [](std::string_view v, const ProjectPaths&, Slideshow& s) {
         if (v == "none") {
             s.seed.reset();
             return true;
         }
         // Assigned directly, so a refused text also clears an earlier seed, unlike read_mode,
         // which keeps the old value.
         s.seed = whole_number<std::uint64_t>(v);
         return s.seed.has_value();
     }},
    // One line a song, in the order they play; one empty line: no music.
    {"music", nullptr,
     [](std::string_view v, const ProjectPaths& paths, Slideshow& s) {
         // An empty value empties the list; copy_project_setting relies on this before it adds
         // songs.
         if (v.empty()) {
             s.music.songs.clear();
             return true;
         }
         // Each line adds one song, so the limit is tested before the push: MAX_SONGS are allowed,
         // the next is refused.
         if (s.music.songs.size() == MAX_SONGS) return false;
         s.music.songs.push_back(paths.read(v));
         return true;
     },
     [](const Slideshow& s, const ProjectPaths& paths) {
         std::vector<std::string> songs;
         for (const std::string& song : s.music.songs) songs.push_back(paths.written(song));
         // An empty list still gives one empty value, so the project states "no music" in a line
         // of its own.
         if (songs.empty()) songs.emplace_back();
         return songs;
     }},
    {"fade", [](const Slideshow& s, const ProjectPaths&) { return std::string(name_of(s.music.fade)); },
     [](std::string_view v, const ProjectPaths&, Slideshow& s) { return read_mode(v, FADE_MODES, s.music.fade); }},
    {"beat-sync", [](const Slideshow& s, const ProjectPaths&) { return on_off(s.music.beat_sync); },
     [](std::string_view v, const ProjectPaths&, Slideshow& s) { return read_on_off(v, s.music.beat_sync); }},
    {"fit-music", [](const Slideshow& s, const ProjectPaths&) { return on_off(s.music.fit_music); },
     [](std::string_view v, const ProjectPaths&, Slideshow& s) { return read_on_off(v, s.music.fit_music); }},
    {"clip-sound", [](const Slideshow& s, const ProjectPaths&) { return on_off(s.music.clip_sound); },
     [](std::string_view v, const ProjectPaths&, Slideshow& s) { return read_on_off(v, s.music.clip_sound); }},
    // "auto": the song's best part; else seconds into the song.
    {"music-start",
     [](const Slideshow& s, const ProjectPaths&) {
         // With best_part set, the stored seconds are not written.
         return s.music.start.best_part ? std::string("auto") : decimal_text(s.music.start.seconds);
     },
     [](std::string_view v, const ProjectPaths&, Slideshow& s) {
         // The whole MusicStart is replaced, so a number also turns best_part off.
         const std::optional<MusicStart> start = parse_music_start(v);
         if (start) s.music.start = *start;
         return start.has_value();
     }},
    {"date-stamp", [](const Slideshow& s, const ProjectPaths&) { return on_off(s.date_stamp); },
     [](std::string_view v, const ProjectPaths&, Slideshow& s) { return read_on_off(v, s.date_stamp); }},
    {"moving-photos", [](const Slideshow& s, const ProjectPaths&) { return on_off(s.moving_photos); },
     [](std::string_view v, const ProjectPaths&, Slideshow& s) { return read_on_off(v, s.moving_photos); }},
    {"destination", [](const Slideshow& s, const ProjectPaths&) { return std::string(name_of(s.destination)); },
     [](std::string_view v, const ProjectPaths&, Slideshow& s) {
         return read_mode(v, ALL_DESTINATIONS, s.destination);
     }},
    // "auto": the destination's; "off"; or the LUFS.
    {"loudness", [](const Slideshow& s, const ProjectPaths&) { return loudness_text(s.loudness); },
     [](std::string_view v, const ProjectPaths&, Slideshow& s) {
         const std::optional<LoudnessSetting> loudness = parse_loudness(v);
         if (loudness) s.loudness = *loudness;
         return loudness.has_value();
     }},
    // The cards' words, line breaks written as "\n"; empty: no card.
    {"title", [](const Slideshow& s, const ProjectPaths&) { return field_text(s.cards.title); },
     [](std::string_view v, const ProjectPaths&, Slideshow& s) { return read_card_words(v, s.cards.title); }},
    // "auto": the range of the photos' shooting days.
    {"subtitle",
     [](const Slideshow& s, const ProjectPaths&) {
         return s.cards.subtitle_from_dates ? std::string(SUBTITLE_FROM_DATES) : field_text(s.cards.subtitle);
     },
     [](std::string_view v, const ProjectPaths&, Slideshow& s) {
         // Set before the words are read, so other text turns the dates off; a refusal further
         // down leaves this flag changed.
         s.cards.subtitle_from_dates = v == SUBTITLE_FROM_DATES;
         if (s.cards.subtitle_from_dates) {
             // Drops earlier words, so the dates and a typed subtitle are not held together.
             s.cards.subtitle.clear();
             return true;
         }
         return read_card_words(v, s.cards.subtitle);
     }},
    {"ending", [](const Slideshow& s, const ProjectPaths&) { return field_text(s.cards.ending); },
     [](std::string_view v, const ProjectPaths&, Slideshow& s) { return read_card_words(v, s.cards.ending); }},
    {"card-seconds", [](const Slideshow& s, const ProjectPaths&) { return decimal_text(s.cards.seconds); },
     [](std::string_view v, const ProjectPaths&, Slideshow& s) {
         const std::optional<double> seconds = parse_card_seconds(v);
         if (seconds) s.cards.seconds = *seconds;
         return seconds.has_value();
     }},
    caption_setting<&CaptionStyle::position, ALL_CAPTION_POSITIONS>("caption-position"),
    caption_setting<&CaptionStyle::size, ALL_CAPTION_SIZES>("caption-size"),
    caption_setting<&CaptionStyle::look, ALL_CAPTION_LOOKS>("caption-look"),
    caption_setting<&CaptionStyle::font, ALL_CAPTION_FONTS>("caption-font"),
    caption_setting<&CaptionStyle::direction, ALL_CAPTION_DIRECTIONS>("caption-direction"),
}};

}  // namespace

bool read_on_off(std::string_view value, bool& field) {
    // Exact, lower-case words only: "On" and an empty value are refused.
    if (value != "on" && value != "off") return false;
    field = value == "on";
    return true;
}

// The span views a table that lives as long as the program, so callers may keep it and the keys in
// it.
std::span<const ProjectSetting> project_settings() { return SETTINGS; }

std::vector<std::string> setting_values(const ProjectSetting& setting, const Slideshow& slideshow,
                                        const ProjectPaths& paths) {
    // Tested first, because a row with write_lines may have a null `write`, as music does, and
    // that must not be called.
    if (setting.write_lines) return setting.write_lines(slideshow, paths);
    return {setting.write(slideshow, paths)};
}

// Gives the shortest digits that read back as the same double, 2.5 as "2.5" and 4 as "4". Fixed
// notation matters: parse_plain_decimal refuses an exponent. The locale plays no part.
std::string decimal_text(double value) {
    // Room for any finite double in fixed notation: 309 digits before the
    // point, or 324 places after it.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed);
    // to_chars writes no terminating zero, so the length comes from where it stopped.
    return std::string(buffer.data(), result.ptr);
}

}  // namespace vistaloom
