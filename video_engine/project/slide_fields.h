// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <vistaloom/slideshow.h>

namespace vistaloom {

// The fields of a slide line after its caption,
//
//   PATH<TAB>SECONDS<TAB>CAPTION<TAB>FIELD<TAB>FIELD...
//
// each a slide's own setting: KEY=VALUE, or the KEY alone for a switch, in
// any order, each key at most once. One row a field, read and written here
// only: "still" (Slide::keep_still), "zoom" (Slide::zoom), "from" and "to"
// (Slide::view), "transition" and "transition-seconds" (Slide::transition),
// "in=SECONDS" and "out=SECONDS" (the part of a clip that plays,
// Slide::clip_in and clip_out), "sound=on|off" (Slide::clip_sound) and the
// caption's own look, "caption-position=", "caption-size=", "caption-look=",
// "caption-font=" and "caption-direction=" (Slide::caption_style), each
// left out where the slide takes the video's. A field of no row is
// skipped, and told as a note.
//
// A setting added to Slide that the slide line keeps is one more row of
// SLIDE_FIELDS (slide_fields.cpp): its key; whether it is a switch (the key
// alone, no value); a reader that takes the value (empty for a switch) into
// the slide, false for a value it does not take (the line is then refused
// as a bad setting, naming the key and the value); and a writer giving the
// value the slide has (any text for a switch that is on), or none when the
// slide has the setting's default, which is then left out of the line; and,
// for a field that means nothing alone, the key of the field the line must
// also give. Fields are written in the table's order.
struct SlideLineField {
    std::string_view key;
    bool is_switch = false;
    bool (*read)(std::string_view value, Slide& slide);
    std::optional<std::string> (*write)(const Slide& slide);
    std::string_view needs = {};
};

std::span<const SlideLineField> slide_fields();

// What became of one field after a caption.
enum class SlideFieldReading {
    read,
    unknown,   // no row of that key and form
    repeated,  // its key given before on the line
    refused,   // a row's reader does not take the value
};

// Reads `field` into `slide`; `seen`, the keys of the line's fields before
// it, gets its key.
SlideFieldReading read_slide_field(std::string_view field, std::vector<std::string_view>& seen, Slide& slide);

// Once a line's fields are read (`seen`, their keys): the row of one whose
// `needs` the line does not give; none when each has what it needs.
std::optional<SlideLineField> field_missing_its_need(const std::vector<std::string_view>& seen);

// The fields of `slide` as its line writes them after its caption, in the
// table's order ("still", "KEY=VALUE"); none for a slide at every default.
std::vector<std::string> slide_field_texts(const Slide& slide);

}  // namespace vistaloom
