// SPDX-License-Identifier: GPL-2.0-or-later
#include "plan_json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

namespace vistaloom::cli {
namespace {

void append_string(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;  // UTF-8 passes through
                }
        }
    }
    out += '"';
}

// Whole numbers without a fraction; others in the shortest form that reads
// back as the same double.
void append_number(std::string& out, double value) {
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

void append_key(std::string& out, const char* key) {
    out += '"';
    out += key;
    out += "\":";
}

// Writes the members of one JSON object in order, with the commas between
// them; close() ends the object.
class JsonObject {
public:
    explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }

    void number(const char* key, double value) { append_number(start(key), value); }
    void string(const char* key, std::string_view value) { append_string(start(key), value); }
    void boolean(const char* key, bool value) { start(key) += value ? "true" : "false"; }
    // An array member: write_item(out, item) writes each element.
    template <typename Items, typename WriteItem>
    void array(const char* key, const Items& items, WriteItem write_item) {
        start(key) += '[';
        bool first = true;
        for (const auto& item : items) {
            if (!first) out_ += ',';
            first = false;
            write_item(out_, item);
        }
        out_ += ']';
    }
    void close() { out_ += '}'; }
    // Starts a member whose value the caller writes.
    std::string& key(const char* key) { return start(key); }

private:
    std::string& start(const char* key) {
        if (!empty_) out_ += ',';
        empty_ = false;
        append_key(out_, key);
        return out_;
    }

    std::string& out_;
    bool empty_ = true;
};

// {"x":..,"y":..,"width":..,"height":..}, in pixels.
void append_box(std::string& out, const Box& box) {
    JsonObject object(out);
    object.number("x", box.x);
    object.number("y", box.y);
    object.number("width", box.width);
    object.number("height", box.height);
    object.close();
}

}  // namespace

std::string plan_json(const RenderPlan& plan) {
    std::string out;
    JsonObject root(out);
    root.number("fps", plan.fps);
    // The tall default adds nothing, so its plan reads as it always has;
    // so do slides without their own seconds or a caption.
    if (plan.canvas != CanvasShape::tall_9_16) root.string("canvas", name_of(plan.canvas));
    root.number("width", plan.width);
    root.number("height", plan.height);
    root.number("seconds_per_image", plan.seconds_per_image);
    root.number("transition_interval", plan.transition_interval);
    root.string("resize", name_of(plan.resize));
    // Centre framing adds nothing: its plan reads as it always has.
    const bool faces = plan.framing == Framing::faces;
    if (faces) root.string("framing", name_of(plan.framing));
    root.number("total_frames", plan.total_frames);
    const bool timed = plan.music_timing.has_value();
    std::size_t index = 0;
    root.array("images", plan.images, [&](std::string& json, const RenderPlan::Image& image) {
        JsonObject entry(json);
        entry.string("path", image.path);
        entry.string("zoom", name_of(image.zoom));
        if (timed) entry.number("start", image.start);
        if (image.seconds) entry.number("seconds", *image.seconds);
        if (!image.caption.empty()) {
            entry.string("caption", image.caption);
            // Only the choices a caption has that are not the default.
            const CaptionStyle& style = image.caption_style;
            const CaptionStyle standard;
            if (style.position != standard.position) entry.string("caption_position", name_of(style.position));
            if (style.size != standard.size) entry.string("caption_size", name_of(style.size));
            if (style.look != standard.look) entry.string("caption_look", name_of(style.look));
            if (style.font != standard.font) entry.string("caption_font", name_of(style.font));
            if (style.direction != standard.direction) entry.string("caption_direction", name_of(style.direction));
        }
        if (image.card) {
            entry.string("card", name_of(*image.card));
            if (!image.card_title.empty()) entry.string("title", image.card_title);
            if (!image.card_subtitle.empty()) entry.string("subtitle", image.card_subtitle);
        }
        if (!image.date_stamp.empty()) entry.string("date_stamp", image.date_stamp);
        // A clip: how long it plays, and whether it was cut at 60 s.
        if (image.clip_seconds) {
            entry.number("clip_seconds", *image.clip_seconds);
            if (image.clip_cut) entry.boolean("clip_cut", true);
        }
        if (image.motion_seconds) entry.number("motion_seconds", *image.motion_seconds);
        // A trimmed clip or moving photo: the part of its video that plays.
        if (image.clip_in) entry.number("clip_in", *image.clip_in);
        if (image.clip_out) entry.number("clip_out", *image.clip_out);
        // A slide moving along its view path: its views as made, [X, Y, S].
        if (image.view) {
            JsonObject view(entry.key("view"));
            for (const auto& [key, shown] : {std::pair{"from", image.view->from}, std::pair{"to", image.view->end()}})
                view.array(key, std::array{shown.x, shown.y, shown.scale}, append_number);
            view.close();
            if (image.view_capped) entry.boolean("view_capped", true);
        }
        if (faces && index < plan.framings.size()) {
            const RenderPlan::ImageFraming& framing = plan.framings[index];
            entry.array("faces", framing.faces, append_box);
            append_box(entry.key("window"), framing.window);
            entry.array("zoom_centre", std::array{framing.zoom_centre_x, framing.zoom_centre_y},
                        append_number);
        }
        ++index;
        entry.close();
    });
    root.array("transition_pool", plan.transition_pool,
               [](std::string& json, TransitionKind kind) { append_string(json, name_of(kind)); });
    // Transitions as the interval and the random order make them say
    // nothing of their length: their plan reads as it always has.
    root.array("transitions", plan.transitions,
               [&](std::string& json, const RenderPlan::Transition& transition) {
                   JsonObject entry(json);
                   entry.number("boundary", transition.boundary);
                   entry.string("kind", name_of(transition.kind));
                   if (plan.chosen_transitions) entry.number("frames", transition.frames);
                   entry.close();
               });
    if (timed) {
        root.boolean("on_beats", plan.music_timing->on_beats);
        root.array("beats", plan.music_timing->beats,
                   [](std::string& json, double beat) { append_number(json, beat); });
        // Music whose bars were not told adds nothing: its plan reads as it
        // always has.
        if (!plan.music_timing->downbeats.empty()) {
            root.array("downbeats", plan.music_timing->downbeats,
                       [](std::string& json, double beat) { append_number(json, beat); });
        }
    }
    // Music from the song's first second adds nothing: its plan reads as it
    // always has.
    if (plan.music_start > 0) root.number("music_start", plan.music_start);
    // One song adds nothing: its plan reads as it always has.
    if (!plan.songs.empty()) {
        root.array("songs", plan.songs, [](std::string& json, const RenderPlan::Song& song) {
            JsonObject entry(json);
            entry.string("path", song.path);
            entry.number("from", song.from);
            entry.number("start", song.start);
            entry.number("seconds", song.seconds);
            entry.number("crossfade", song.crossfade_in);
            entry.close();
        });
    }
    root.close();
    return out;
}

}  // namespace vistaloom::cli
