// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/slide_field.h"

namespace vistaloom {
namespace {

struct SlideFieldRow {
    SlideField field;
    const char* step_name;
    bool merges_typing;
};

// One row a field.
constexpr SlideFieldRow SLIDE_FIELDS[] = {
    {SlideField::path, "ファイルを探す", false},
    {SlideField::seconds, "画像の秒数", false},
    {SlideField::caption, "キャプション", true},
    {SlideField::keep_still, "動く写真を再生", false},
    {SlideField::clip_in, "動画の開始", false},
    {SlideField::clip_out, "動画の終了", false},
    {SlideField::clip_sound, "動画の音声", false},
    {SlideField::motion, "動き", false},
    {SlideField::views, "動きの枠", false},
    {SlideField::transition, "次へのトランジション", false},
    {SlideField::transition_seconds, "トランジションの長さ", true},
    {SlideField::caption_style, "キャプションの見た目", false},
};

const SlideFieldRow& row_of(SlideField field) {
    for (const SlideFieldRow& row : SLIDE_FIELDS)
        if (row.field == field) return row;
    return SLIDE_FIELDS[0];
}

}  // namespace

QString slide_field_step_name(SlideField field) {
    return QString::fromUtf8(row_of(field).step_name);
}

bool slide_field_merges_typing(SlideField field) {
    return row_of(field).merges_typing;
}

}  // namespace vistaloom
