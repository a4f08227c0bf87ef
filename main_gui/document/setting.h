// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <span>
#include <string>
#include <variant>

#include <QString>

#include <vistaloom/slideshow.h>

namespace vistaloom {

// The settings of the whole video that the window changes, each through the
// one command that changes a setting (ChangeSetting), and shown by the
// control bound to it. A setting added to Slideshow is changed by adding it
// here and a row in setting.cpp's table, and its control in panes/.
enum class Setting {
    seconds_per_slide,    // "1枚の滞在時間 (秒):"
    transition_interval,  // "トランジション:"
    resize,               // "リサイズ:"
    framing,              // "構図:"
    canvas,               // "画面比率:"
    date_stamp,           // "撮影日を表示"
    moving_photos,        // "動く写真を再生"
    destination,          // "書き出し先:"
    fade,                 // "🎚 音楽フェード:"
    beat_sync,            // "ビートに合わせる"
    fit_music,            // "動画の長さを音楽に合わせる"
    clip_sound,           // "動画の音声を残す"
    music_start,          // "音楽の開始位置:"
    loudness,             // "音量をそろえる"
    title,                // "タイトル:"
    subtitle,             // "サブタイトル:"
    subtitle_from_dates,  // "撮影日から"
    ending,               // "エンディング:"
    card_seconds,         // "カードの秒数:"
    caption_position,     // "キャプションの位置:"
    caption_size,         // "文字の大きさ:"
    caption_look,         // "文字の見た目:"
    caption_font,         // "書体:"
    caption_direction,    // "文字の向き:"
};

// A setting's value as its control holds it: a box's tick, a choice (the
// engine's enum as int, as the combo boxes carry it), a number, where the
// music begins, or words (UTF-8).
using SettingValue = std::variant<bool, int, double, MusicStart, std::string>;

struct SettingRow {
    Setting setting;
    const char* step_name;  // in the 編集 menu: "元に戻す: リサイズ"
    // Means something only with music: without it the video asks for
    // nothing, while its control keeps what was chosen for when music comes.
    bool needs_music;
    SettingValue (*read)(const Slideshow& slideshow);
    void (*write)(Slideshow& slideshow, const SettingValue& value);
};

std::span<const SettingRow> setting_rows();
const SettingRow& setting_row(Setting setting);
QString setting_step_name(Setting setting);

}  // namespace vistaloom
