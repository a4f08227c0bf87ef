// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace vistaloom {

// The fields of one slide (vistaloom::Slide) that the window edits, each
// through the one command that edits a slide's field (EditSlides). A field
// added to Slide is edited by adding it here, with its step's name in
// slide_field.cpp, and an editor of it in inspector/.
enum class SlideField {
    path,        // "ファイルを探す": the photo's file found elsewhere
    seconds,     // its own hold
    caption,     // the words drawn over it
    keep_still,  // a moving photo shown as its still
    clip_in,     // where in its clip a clip's slide starts
    clip_out,    // where it ends
    clip_sound,  // a clip's own sound switched on or off
    motion,      // "動き:": its zoom kind, or a view path by hand
    views,       // the view path's start and end views, moved or resized
    transition,  // "次へのトランジション:": how it leads into the next slide
    transition_seconds,  // "長さ:": that transition's length
    caption_style,  // its caption's own look and place
};

// The step's name in the 編集 menu ("元に戻す: キャプション").
QString slide_field_step_name(SlideField field);

// Whether edits of the field close together are one step: typing, which
// changes the field at every key.
bool slide_field_merges_typing(SlideField field);

}  // namespace vistaloom
