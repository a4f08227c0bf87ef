// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/slide_field.h"
#include "texts/window_texts.h"

namespace vistaloom {
namespace {

// Ties each slide field to the name of its undo step and to whether its quick edits merge into
// one, in a constant table that both public functions search through row_of.
struct SlideFieldRow {
    SlideField field;
    const char* step_name;
    bool merges_typing;
};

// One row a field.
constexpr SlideFieldRow SLIDE_FIELDS[] = {
    {SlideField::path, QT_TRANSLATE_NOOP("vistaloom", "ファイルを探す"), false},
    {SlideField::seconds, QT_TRANSLATE_NOOP("vistaloom", "画像の秒数"), false},
    {SlideField::caption, QT_TRANSLATE_NOOP("vistaloom", "キャプション"), true},
    {SlideField::keep_still, QT_TRANSLATE_NOOP("vistaloom", "動く写真を再生"), false},
    {SlideField::clip_in, QT_TRANSLATE_NOOP("vistaloom", "動画の開始"), false},
    {SlideField::clip_out, QT_TRANSLATE_NOOP("vistaloom", "動画の終了"), false},
    {SlideField::clip_sound, QT_TRANSLATE_NOOP("vistaloom", "動画の音声"), false},
    {SlideField::motion, QT_TRANSLATE_NOOP("vistaloom", "動き"), false},
    {SlideField::views, QT_TRANSLATE_NOOP("vistaloom", "動きの枠"), false},
    {SlideField::transition, QT_TRANSLATE_NOOP("vistaloom", "次へのトランジション"), false},
    {SlideField::transition_seconds, QT_TRANSLATE_NOOP("vistaloom", "トランジションの長さ"), true},
    {SlideField::caption_style, QT_TRANSLATE_NOOP("vistaloom", "キャプションの見た目"), false},
};

// A linear search is enough for a table this short, and the reference stays good because the table
// is never destroyed before the program ends.
const SlideFieldRow& row_of(SlideField field) {
    for (const SlideFieldRow& row : SLIDE_FIELDS)
        if (row.field == field) return row;
    // Only a field without a row gets here and takes the row of path, so a new SlideField needs
    // its own row.
    return SLIDE_FIELDS[0];
}

}  // namespace

QString slide_field_step_name(SlideField field) {
    return texts::tr(row_of(field).step_name);
}

bool slide_field_merges_typing(SlideField field) {
    return row_of(field).merges_typing;
}

}  // namespace vistaloom
