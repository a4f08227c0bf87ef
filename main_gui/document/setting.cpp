// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/setting.h"

#include <vistaloom/destination.h>
#include "texts/window_texts.h"

namespace vistaloom {
namespace {

// A member of the slideshow or of its music, as the value its control holds.
template <typename Member>
SettingValue value_of(Member member) {
    // The branch is chosen at compile time, because a scoped enum does not turn into an int by
    // itself. Any other member keeps its own type, which picks the alternative of SettingValue it
    // is stored in.
    if constexpr (std::is_enum_v<Member>) {
        return static_cast<int>(member);
    } else {
        return member;
    }
}

// The reverse of value_of: a value holding another alternative than the member needs is ignored,
// and the member keeps what it had.
template <typename Member>
void assign(Member& member, const SettingValue& value) {
    if constexpr (std::is_enum_v<Member>) {
        // The int is cast without a range check, so the caller must pass a number that belongs to
        // the enum.
        if (const int* chosen = std::get_if<int>(&value)) member = static_cast<Member>(*chosen);
    } else {
        // The type must match exactly: an int 3 given to a double member changes nothing, while
        // 3.0 is taken. A member whose type is not an alternative of SettingValue does not compile
        // here.
        if (const Member* given = std::get_if<Member>(&value)) member = *given;
    }
}

// The member is a template argument rather than a captured variable, so the lambdas capture
// nothing and convert to the plain function pointers that SettingRow holds. That also lets the
// table be constexpr.
template <auto Member>
constexpr SettingRow video_setting(Setting setting, const char* step_name) {
    return {setting, step_name, false, [](const Slideshow& s) { return value_of(s.*Member); },
            [](Slideshow& s, const SettingValue& value) { assign(s.*Member, value); }};
}

// A member of a part of the slideshow: its music, its cards, its captions' look.
template <auto Part, auto Member>
constexpr SettingRow part_setting(Setting setting, const char* step_name, bool needs_music = false) {
    // Two steps through member pointers: with Part as &Slideshow::music and Member as
    // &MusicSettings::fade, this reads s.music.fade.
    return {setting, step_name, needs_music, [](const Slideshow& s) { return value_of((s.*Part).*Member); },
            [](Slideshow& s, const SettingValue& value) { assign((s.*Part).*Member, value); }};
}

// needs_music has no default here, so each music row must say whether it means something without
// songs; the fade's row says it does.
template <auto Member>
constexpr SettingRow music_setting(Setting setting, const char* step_name, bool needs_music) {
    return part_setting<&Slideshow::music, Member>(setting, step_name, needs_music);
}

template <auto Member>
constexpr SettingRow card_setting(Setting setting, const char* step_name) {
    return part_setting<&Slideshow::cards, Member>(setting, step_name);
}

template <auto Member>
constexpr SettingRow caption_setting(Setting setting, const char* step_name) {
    return part_setting<&Slideshow::caption_style, Member>(setting, step_name);
}

// One row a setting.
constexpr SettingRow SETTINGS[] = {
    video_setting<&Slideshow::seconds_per_slide>(Setting::seconds_per_slide, QT_TRANSLATE_NOOP("vistaloom", "1枚の滞在時間")),
    video_setting<&Slideshow::transition_interval>(Setting::transition_interval, QT_TRANSLATE_NOOP("vistaloom", "トランジション")),
    video_setting<&Slideshow::resize>(Setting::resize, QT_TRANSLATE_NOOP("vistaloom", "リサイズ")),
    video_setting<&Slideshow::framing>(Setting::framing, QT_TRANSLATE_NOOP("vistaloom", "構図")),
    video_setting<&Slideshow::canvas>(Setting::canvas, QT_TRANSLATE_NOOP("vistaloom", "画面比率")),
    video_setting<&Slideshow::date_stamp>(Setting::date_stamp, QT_TRANSLATE_NOOP("vistaloom", "撮影日を表示")),
    video_setting<&Slideshow::moving_photos>(Setting::moving_photos, QT_TRANSLATE_NOOP("vistaloom", "動く写真を再生")),
    video_setting<&Slideshow::destination>(Setting::destination, QT_TRANSLATE_NOOP("vistaloom", "書き出し先")),
    music_setting<&MusicSettings::fade>(Setting::fade, QT_TRANSLATE_NOOP("vistaloom", "音楽フェード"), false),
    music_setting<&MusicSettings::beat_sync>(Setting::beat_sync, QT_TRANSLATE_NOOP("vistaloom", "ビートに合わせる"), true),
    music_setting<&MusicSettings::fit_music>(Setting::fit_music, QT_TRANSLATE_NOOP("vistaloom", "動画の長さを音楽に合わせる"), true),
    music_setting<&MusicSettings::clip_sound>(Setting::clip_sound, QT_TRANSLATE_NOOP("vistaloom", "動画の音声を残す"), true),
    music_setting<&MusicSettings::start>(Setting::music_start, QT_TRANSLATE_NOOP("vistaloom", "音楽の開始位置"), true),
    // Ticked when the sound is brought to a loudness: by default where the
    // destination asks for one. Ticked for the standard file it takes the
    // platforms' common -14 LUFS; unticked elsewhere, the sound as it is.
    {Setting::loudness, QT_TRANSLATE_NOOP("vistaloom", "音量をそろえる"), false,
     [](const Slideshow& s) -> SettingValue { return loudness_target(s).has_value(); },
     [](Slideshow& s, const SettingValue& value) {
         // A value that is not a bool is ignored, as in assign().
         const bool* on = std::get_if<bool>(&value);
         if (!on) return;
         // Judged by the destination at the time of writing, so the same tick can be stored
         // differently for different destinations.
         const bool destination_has_one = limits_of(s.destination).loudness_lufs.has_value();
         // When the tick agrees with what the destination does by itself, the default is stored,
         // and the setting goes on following the destination if that changes later. Only a
         // departure is stored as a choice: ticked where the destination has no loudness gives
         // target, unticked where it has one gives off.
         if (*on == destination_has_one) {
             s.loudness = {};
         } else {
             s.loudness.choice = *on ? LoudnessSetting::Choice::target : LoudnessSetting::Choice::off;
         }
     }},
    card_setting<&Cards::title>(Setting::title, QT_TRANSLATE_NOOP("vistaloom", "タイトル")),
    card_setting<&Cards::subtitle>(Setting::subtitle, QT_TRANSLATE_NOOP("vistaloom", "サブタイトル")),
    card_setting<&Cards::subtitle_from_dates>(Setting::subtitle_from_dates, QT_TRANSLATE_NOOP("vistaloom", "撮影日から")),
    card_setting<&Cards::ending>(Setting::ending, QT_TRANSLATE_NOOP("vistaloom", "エンディング")),
    card_setting<&Cards::seconds>(Setting::card_seconds, QT_TRANSLATE_NOOP("vistaloom", "カードの秒数")),
    caption_setting<&CaptionStyle::position>(Setting::caption_position, QT_TRANSLATE_NOOP("vistaloom", "キャプションの位置")),
    caption_setting<&CaptionStyle::size>(Setting::caption_size, QT_TRANSLATE_NOOP("vistaloom", "文字の大きさ")),
    caption_setting<&CaptionStyle::look>(Setting::caption_look, QT_TRANSLATE_NOOP("vistaloom", "文字の見た目")),
    caption_setting<&CaptionStyle::font>(Setting::caption_font, QT_TRANSLATE_NOOP("vistaloom", "書体")),
    caption_setting<&CaptionStyle::direction>(Setting::caption_direction, QT_TRANSLATE_NOOP("vistaloom", "文字の向き")),
};

}  // namespace

// The span points at a table that lives as long as the program, so it may be kept.
std::span<const SettingRow> setting_rows() { return SETTINGS; }

const SettingRow& setting_row(Setting setting) {
    for (const SettingRow& row : SETTINGS)
        if (row.setting == setting) return row;
    // Reached only for a setting that has no row, which then gets the row of seconds_per_slide; a
    // new Setting therefore needs its row in the table.
    return SETTINGS[0];
}

// QT_TRANSLATE_NOOP only marks the words for the translation tools, so the table holds them
// untranslated and each call passes them through texts::tr.
QString setting_step_name(Setting setting) { return texts::tr(setting_row(setting).step_name); }

}  // namespace vistaloom
