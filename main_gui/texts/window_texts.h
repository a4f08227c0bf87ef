// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The words of the window's panes, in one place and each through Qt's
// translation, so that the window can be given in another language by a
// translation file alone. The sentences that tell a failure, a run's
// progress or a destination are made in the other files of texts/.
namespace vistaloom::texts {

// Gives the window's labels, tooltips, file filters and messages as small functions that ask tr
// for their words at the moment of the call. tr looks the Japanese text up under the context
// "vistaloom"; that text is both the key and what comes back when no translation is found.
// Rewording a string therefore changes its key, and two functions with the same words share one
// translation. Values are filled in after the lookup, so a translation must keep the %1 and %2
// markers. A text already handed out does not change when the language does.
inline QString tr(const char* japanese) { return QCoreApplication::translate("vistaloom", japanese); }

// 1. The photo list.
inline QString photo_list_title() { return tr("1. 画像選択 (最大50枚)  ／  ★カバー画像を指定可能"); }
inline QString add_images() { return tr("📁 画像を追加"); }
inline QString move_up() { return tr("▲ 上へ"); }
inline QString move_down() { return tr("▼ 下へ"); }
// unreadable_text quotes this label, so the two change together.
inline QString remove() { return tr("✕ 削除"); }
inline QString clear_all() { return tr("🗑 全クリア"); }
inline QString pick_from_folder() { return tr("📂 フォルダから選ぶ..."); }
inline QString sort_by_shooting_time() { return tr("撮影日時順に並べる"); }
// cover_needs_selection quotes this label, so the two change together.
inline QString set_cover() { return tr("⭐ カバーに設定"); }
inline QString set_cover_tooltip() {
    return tr("選択した画像を動画の先頭（カバー画像）として表示します。\n"
              "サムネイルや表紙として使いたい画像を指定してください。");
}
// Spelled like EMPTY_COUNT_TEXT in window_styles.h, which does not go through tr, so new wording
// has to be made in both.
inline QString empty_count() { return tr("画像: 0 枚  ／  カバー: 未設定"); }
inline QString photo_count(int count) { return tr("画像: %1 枚").arg(count); }
// The first number is the readable photos, not the total: 12 and 2 give 画像: 12 枚（読み込めない画像: 2 枚）.
inline QString photo_count_with_unreadable(int readable, int unreadable) {
    return tr("画像: %1 枚（読み込めない画像: %2 枚）").arg(readable).arg(unreadable);
}
// photos is a finished text such as photo_count gives. The cover's name goes in last, so a % in a
// file name is not taken for a marker: 12 photos with cover 3 give 画像: 12 枚  ／  ⭐ カバー: [3] a.jpg.
inline QString count_with_cover(const QString& photos, int cover_number, const QString& cover_name) {
    return tr("%1  ／  ⭐ カバー: [%2] %3").arg(photos).arg(cover_number).arg(cover_name);
}
inline QString choose_images() { return tr("画像を選択"); }
inline QString limit_title() { return tr("上限"); }
// The limit of 50 is written out here, in photo_list_title and in project_error_text; a new limit
// has to reach all three.
inline QString limit_text() { return tr("最大50枚までです。"); }
// A row's seconds: its own ("4.5秒"), a clip's own length, or the video's.
inline QString own_seconds(const QString& seconds) { return tr("%1秒").arg(seconds); }
inline QString clip_length() { return tr("動画の長さ"); }
inline QString clip_first_minute() { return tr("最初の60秒"); }
inline QString clip_over_a_minute() { return tr("この動画は60秒を超えるため、最初の60秒だけを使います。"); }
inline QString cover_title() { return tr("カバー設定"); }
inline QString cover_needs_selection() {
    return tr("カバーにしたい画像をリストから選択してから\n「⭐ カバーに設定」を押してください。");
}
inline QString find_file() { return tr("ファイルを探す..."); }
inline QString find_file_caption() { return tr("ファイルを探す"); }
inline QString play_moving_photo() { return tr("動く写真を再生"); }
inline QString choose_photo_folder() { return tr("写真のフォルダを選択"); }

// 2. The music.
inline QString music_title() { return tr("2. 音楽選択 (MP3 / WAV / M4A)  ／  フェードIN/OUT設定"); }
inline QString no_music() { return tr("音楽未選択"); }
inline QString choose_music() { return tr("🎵 音楽を選択"); }
inline QString choose_music_caption() { return tr("音楽を選択"); }
inline QString remove_music() { return tr("削除"); }
inline QString song_up() { return tr("▲"); }
inline QString song_down() { return tr("▼"); }
// The overlap of 2 seconds and the limit of 20 songs are part of the words, so a change of either
// has to be made here by hand.
inline QString songs_tooltip() {
    return tr("曲は上から順に流れ、次の曲は前の曲の終わり2秒に重ねてクロスフェードします（最大20曲）");
}
inline QString song_count(int songs) { return tr("%1曲").arg(songs); }
inline QString add_song_step() { return tr("音楽を追加"); }
inline QString remove_song_step() { return tr("音楽を削除"); }
inline QString song_order_step() { return tr("曲順"); }
inline QString music_start() { return tr("音楽の開始位置:"); }
inline QString music_from_its_start() { return tr("曲の最初から"); }
inline QString music_from_its_best_part() { return tr("自動（サビ）"); }
inline QString music_from_a_time() { return tr("時間を指定"); }
// The common formats first; then every container the engine's decoder
// takes (it tells them by their bytes, so the names are the usual ones),
// and any file at all for a name that says nothing.
inline QString music_filter() {
    // Qt splits a filter at ;; and takes the patterns from the brackets, separated by spaces. A
    // translation may change the words before a bracket but must keep this structure. The adjacent
    // literals are one string, and so one key.
    return tr("Audio (*.mp3 *.wav *.m4a *.aac *.ogg);;"
              "対応するすべての音楽ファイル (*.mp3 *.wav *.m4a *.aac *.ogg *.oga *.opus *.flac *.webm "
              "*.mka *.mp4 *.mov);;"
              "すべてのファイル (*)");
}
inline QString music_start_tooltip() {
    return tr("曲のどこから音楽を流すか。自動（サビ）は、曲の中で繰り返される盛り上がり"
              "（サビ）の頭から、動画の最後まで音楽が続く位置を選びます");
}
inline QString waveform_tooltip() { return tr("クリックした位置から音楽を流します（点線は自動（サビ）の位置）"); }
inline QString waveform_unreadable() { return tr("波形を表示できません"); }
inline QString song_analysing() { return tr("曲を解析中..."); }
inline QString music_fade() { return tr("🎚 音楽フェード:"); }
inline QString fade_none() { return tr("● なし"); }
inline QString fade_none_tooltip() { return tr("フェードなし（そのまま再生）"); }
inline QString fade_in() { return tr("▶ フェードIN"); }
inline QString fade_in_tooltip() { return tr("曲の冒頭だけフェードイン（音量がゆっくり上がる）"); }
inline QString fade_out() { return tr("◀ フェードOUT"); }
inline QString fade_out_tooltip() { return tr("曲の末尾だけフェードアウト（音量がゆっくり下がる）"); }
inline QString fade_both() { return tr("◀▶ 両方"); }
inline QString fade_both_tooltip() { return tr("冒頭フェードイン＋末尾フェードアウト（両方適用）"); }
// The full-width space in front sets the note off from what stands before it and belongs to the
// key.
inline QString fade_note() { return tr("　※頭切れ・強制終了を防ぎます"); }
inline QString beat_sync() { return tr("ビートに合わせる"); }
inline QString beat_sync_tooltip() { return tr("曲のビートで画像を切り替えます（1枚の滞在時間に近い拍数で）"); }
inline QString fit_music() { return tr("動画の長さを音楽に合わせる"); }
inline QString fit_music_tooltip() { return tr("曲の終わりで動画が終わるよう、1枚の滞在時間を自動で決めます"); }
inline QString clip_sound() { return tr("動画の音声を残す"); }
inline QString loudness() { return tr("音量をそろえる"); }
// States the target of -14 LUFS and -1 dBTP as fixed text, while finished_loudness shows the value
// it is given.
inline QString loudness_tooltip() {
    return tr("音楽と動画の音声をまとめて、投稿先の標準の音量（-14 LUFS、ピーク -1 dBTP）にそろえます");
}
inline QString clip_sound_tooltip() { return tr("動画の音声を音楽に重ねます（その間、音楽は30%の音量になります）"); }

// 3. The video's settings.
inline QString transitions_all_joins() { return tr("フルオート (全切替)"); }
inline QString transitions_every(int photos) { return tr("%1枚ごと").arg(photos); }
inline QString resize_fit() { return tr("画面に収める (ぼかし背景)"); }
inline QString resize_fill() { return tr("画面いっぱいに拡大"); }
// Same key as position_middle: one translation has to suit both a framing and a caption's place.
inline QString framing_centre() { return tr("中央"); }
inline QString framing_faces() { return tr("顔を優先"); }
inline QString shape_tall() { return tr("9:16（縦）"); }
inline QString shape_square() { return tr("1:1（正方形）"); }
inline QString shape_wide() { return tr("16:9（横）"); }
inline QString settings_title() { return tr("3. 動画設定"); }
inline QString seconds_per_slide() { return tr("1枚の滞在時間 (秒):"); }
inline QString transitions() { return tr("トランジション:"); }
inline QString resize() { return tr("リサイズ:"); }
inline QString framing() { return tr("構図:"); }
inline QString canvas() { return tr("画面比率:"); }
inline QString date_stamp() { return tr("撮影日を表示"); }
inline QString date_stamp_tooltip() {
    return tr("写真に記録された撮影日（例: 2023年4月1日）を左上に表示します。"
              "撮影日の記録がない写真には表示しません。");
}
inline QString moving_photos() { return tr("動く写真を再生"); }
inline QString moving_photos_tooltip() {
    return tr("Live Photos（同じ名前のMOVが隣にある写真）やモーションフォトは、"
              "撮影時の動画を写真の瞬間まで再生してから写真を表示します。"
              "写真ごとの切り替えはリストの右クリックメニューで行えます。");
}
inline QString destination() { return tr("書き出し先:"); }
// The title and end cards.
inline QString title() { return tr("タイトル:"); }
inline QString subtitle() { return tr("サブタイトル:"); }
inline QString subtitle_from_dates() { return tr("撮影日から"); }
inline QString ending() { return tr("エンディング:"); }
inline QString card_seconds() { return tr("カードの秒数:"); }
inline QString title_placeholder() { return tr("動画の最初に表示する文字（100文字まで）"); }
inline QString ending_placeholder() { return tr("動画の最後に表示する文字（例: おわり）"); }
inline QString cards_tooltip() {
    return tr("タイトルかサブタイトルを入れると、カバー画像をぼかして暗くした上に表示する"
              "タイトルカードで動画が始まります。エンディングを入れると、最後の画像の上に"
              "表示するカードで終わります。");
}
inline QString subtitle_from_dates_tooltip() {
    return tr("写真の撮影日の範囲（例: 2026年8月3日〜7日）をサブタイトルにします。"
              "撮影日の記録がない写真だけのときは表示しません。");
}
// The captions' look: for the whole video in the settings, for the
// selected slides in the inspector.
inline QString caption_position() { return tr("キャプションの位置"); }
// No colon here: label adds it where the name stands before its control.
inline QString caption_size() { return tr("文字の大きさ"); }
inline QString caption_look() { return tr("文字の見た目"); }
inline QString caption_font() { return tr("書体"); }
inline QString caption_direction() { return tr("文字の向き"); }
// A setting's name as the label before its control: "書体:".
inline QString label(const QString& name) { return name + tr(":"); }
// The short names from here to direction_vertical can also be named together for one slide, with
// choices_separator between them, so they have to read well without their labels.
inline QString position_bottom() { return tr("下"); }
inline QString position_middle() { return tr("中央"); }
inline QString position_top() { return tr("上"); }
inline QString size_small() { return tr("小"); }
inline QString size_medium() { return tr("中"); }
inline QString size_large() { return tr("大"); }
inline QString look_shadow() { return tr("影"); }
inline QString look_outline() { return tr("縁取り"); }
inline QString look_band() { return tr("帯"); }
inline QString font_gothic() { return tr("ゴシック"); }
inline QString font_mincho() { return tr("明朝"); }
inline QString direction_horizontal() { return tr("横書き"); }
inline QString direction_vertical() { return tr("縦書き"); }
// A slide's caption as the video's, or its own choices named together: "上・帯".
inline QString as_the_video() { return tr("既定"); }
inline QString choices_separator() { return tr("・"); }
// The section of the settings set once a video, folded until opened, and
// its tabs.
inline QString more_settings() { return tr("詳細設定"); }
inline QString pictures_tab() { return tr("映像"); }
inline QString pictures_tab_tooltip() { return tr("トランジション・リサイズ・構図・画面比率・撮影日・動く写真"); }
inline QString cards_tab() { return tr("カード"); }
inline QString cards_tab_tooltip() { return tr("動画の最初のタイトルカードと最後のエンディングカード"); }
inline QString captions_tab() { return tr("文字"); }
inline QString captions_tab_tooltip() { return tr("キャプションの位置・大きさ・見た目・書体・向き（動画全体）"); }

// The selected slide.
inline QString inspector_title() { return tr("選択したスライド"); }
inline QString slide_seconds() { return tr("⏱ 選択した画像の滞在時間:"); }
// Follows a number directly, so the space in front is needed: after 5 it reads 5 秒.
inline QString seconds_suffix() { return tr(" 秒"); }
inline QString set_seconds() { return tr("この秒数にする"); }
// The range of 1 to 15 agrees with the one fitting_seconds_per_slide searches and the one
// project_error_text names.
inline QString set_seconds_tooltip() { return tr("選択した画像だけ、表示する秒数を変えます（1〜15秒）"); }
inline QString reset_seconds() { return tr("既定に戻す"); }
// Quotes seconds_per_slide without its colon; a translation should use the same words for both.
inline QString reset_seconds_tooltip() { return tr("選択した画像の秒数を「1枚の滞在時間」に戻します"); }
inline QString caption() { return tr("キャプション:"); }
inline QString caption_placeholder() { return tr("選択した画像の上に重ねて表示する文字（3行・200文字まで）"); }
inline QString caption_tooltip() {
    return tr("動画の中で、この画像の下の方に表示する文字です。改行で最大3行、200文字まで。\n"
              "複数の画像を選んでいるときは、枠の付いた1枚だけを編集します。");
}
inline QString clip_in() { return tr("開始:"); }
inline QString clip_out() { return tr("終了:"); }
inline QString clip_trim_tooltip() {
    return tr("動画のうち、スライドで使う部分の始まりと終わりです（秒）。"
              "再生プレビューで I キーを押すとその位置が開始に、O キーで終了になります。"
              "下のコマの帯の取っ手をドラッグしても変えられます。");
}
inline QString clip_frames_tooltip() { return tr("取っ手をドラッグして、使う部分の始まりと終わりを決めます"); }
inline QString clip_sound_of_slide() { return tr("この動画の音声を使う"); }
inline QString clip_sound_of_slide_tooltip() {
    return tr("外すと、この動画だけ音声を消します（「動画の音声を残す」や、音楽がないときも）。");
}
// A trimmed clip's part on its row, in tenths: "3.5〜6.0秒", or from its in
// point to its end "3.5秒〜".
inline QString trimmed_part(double in, double out) {
    // in and out are both points in the clip, not a start and a length. One decimal is kept even
    // when it is zero, so 3.5 and 6 give 3.5〜6.0秒, and further digits are rounded: 3.46 shows as
    // 3.5.
    return tr("%1〜%2秒").arg(QString::number(in, 'f', 1), QString::number(out, 'f', 1));
}
inline QString trimmed_from(double in) { return tr("%1秒〜").arg(QString::number(in, 'f', 1)); }
inline QString slide_caption_look() { return tr("キャプションの見た目:"); }
// Points the user to settings_title, more_settings and captions_tab by their words; renaming one
// of them leaves this pointing at a name that is gone.
inline QString slide_caption_look_tooltip() {
    return tr("選択した画像のキャプションだけ、位置・大きさ・見た目・書体・向きを変えます。"
              "「既定」は「3. 動画設定」の詳細設定（文字）に従います。");
}
inline QString moving_photo_switch_tooltip() {
    return tr("選択した動く写真（Live Photos・モーションフォト）の動画を再生します。"
              "外すと静止画として表示します。");
}
inline QString motion() { return tr("動き:"); }
// Same key as transition_auto, though the meanings differ: here a random motion, there the video's
// transition setting. One translation must suit both.
inline QString motion_auto() { return tr("おまかせ"); }
inline QString motion_zoom_in() { return tr("ズームイン"); }
inline QString motion_zoom_out() { return tr("ズームアウト"); }
inline QString motion_none() { return tr("なし"); }
inline QString motion_custom() { return tr("カスタム"); }
inline QString motion_tooltip() {
    return tr("選択した写真の動きです。「おまかせ」は動画ごとにランダムに選びます。"
              "「カスタム」では、再生プレビューの写真の上で開始と終了の枠を動かして決めます。");
}
inline QString edit_views() { return tr("枠を編集"); }
// The colours, the mouse actions and the Alt click are described in words alone; a change to how
// the frames are drawn or dragged has to be carried over here.
inline QString edit_views_tooltip() {
    return tr("再生プレビューに写真全体と開始（緑）・終了（橙）の枠を出します。"
              "枠はドラッグで移動、角のドラッグかホイールで大きさを変えます。"
              "Alt を押しながらクリックすると、ズームの行き先（終了の枠の中心）になります。");
}
inline QString reading_photo() { return tr("写真を読み込んでいます..."); }
inline QString view_start() { return tr("開始"); }
inline QString view_start_tooltip() { return tr("再生プレビューを、この写真の動きの最初へ移します"); }
inline QString view_end() { return tr("終了"); }
inline QString view_end_tooltip() { return tr("再生プレビューを、この写真の動きの最後へ移します"); }
inline QString swap_views() { return tr("入れ替え"); }
inline QString swap_views_tooltip() { return tr("開始と終了の枠を入れ替えます（ズームインとズームアウトが逆になります）"); }
inline QString pan_capped() { return tr("速すぎる動きを抑えました"); }
inline QString pan_capped_tooltip() {
    return tr("スマートフォンの画面で目が追える速さを超えるため、終了の枠を開始の枠に近づけて動かします。"
              "秒数を長くすると、枠のとおりに動きます。");
}
inline QString next_transition() { return tr("次へのトランジション:"); }
inline QString transition_auto() { return tr("おまかせ"); }
inline QString transition_none() { return tr("なし"); }
// Quotes transitions with its colon, along with transition_auto and transition_none.
inline QString next_transition_tooltip() {
    return tr("この写真から次の写真へのつなぎ方です。「おまかせ」は「トランジション:」の設定のとおり、"
              "「なし」はそのまま切り替えます。");
}
inline QString transition_seconds() { return tr("長さ:"); }
// Half lies on each photo: a transition of 2 seconds takes the last second of one and the first
// second of the next.
inline QString transition_seconds_tooltip() { return tr("トランジションの長さ（0.5〜2秒）。半分ずつ前後の写真に重なります"); }
inline QString play_join() { return tr("▶ つなぎ目を再生"); }
inline QString play_join_tooltip() { return tr("次の写真とのつなぎ目を、前後1秒ずつ含めて再生します"); }
// The twelve transitions' names, in the order of their kinds.
inline QStringList transition_names() {
    // A name's place in the list is its only link to a transition. Inserting one in the middle
    // shifts the later names onto the wrong transitions; a translation changes the words and not
    // the order.
    return {tr("クロスフェード"), tr("ズームクロス"), tr("左へスライド"), tr("上へスライド"),
            tr("右へワイプ"),     tr("中央からワイプ"), tr("ズームイン"), tr("黒へフェード"),
            tr("フラッシュ"),     tr("斜めワイプ"),   tr("ぼかしクロス"), tr("カーテン")};
}

// The player and the run.
inline QString player_title() { return tr("再生プレビュー"); }
inline QString play() { return tr("▶ 再生"); }
inline QString pause() { return tr("⏸ 一時停止"); }
inline QString play_tooltip() { return tr("再生／一時停止 (Space)。Home で先頭へ"); }
inline QString no_sound() { return tr("音声を再生できません"); }
inline QString cannot_play() { return tr("再生できません"); }
inline QString player_planning() { return tr("再生の準備中..."); }
inline QString player_held() { return tr("動画の生成が終わると、再生の準備をします"); }
inline QString player_empty() { return tr("画像を追加すると、\nここで動画を再生できます"); }
inline QString strip_tooltip() {
    return tr("クリックでその位置へ移動。画像の右端をドラッグすると滞在時間を、"
              "動画の右端では終了位置を変えられます。"
              "ホイールでスクロール、Ctrl＋ホイールで拡大・縮小");
}
// One of a list of names, on its own line: "・photo.jpg".
inline QString list_item(const QString& name) { return tr("・%1").arg(name); }
inline QString show_free_area() { return tr("安全領域を表示"); }
inline QString show_free_area_tooltip() {
    return tr("書き出し先のアプリがボタンや文字で覆わない範囲を枠で示します。"
              "キャプション・撮影日・カードはこの中に収まります。");
}
inline QString opening_card() { return tr("タイトル"); }
inline QString ending_card() { return tr("エンド"); }
inline QString preview() { return tr("👁  プレビュー"); }
// Spelled like GENERATE_TEXT in window_styles.h, and generate_writing like GENERATE_WRITING_TEXT;
// wording changed in one place does not reach the other.
inline QString generate() { return tr("▶  動画を生成 (MP4)"); }
inline QString generate_writing() { return tr("⏳  書き出し中..."); }
inline QString information() { return tr("バージョン・免責事項"); }

// The run.
inline QString error_title() { return tr("エラー"); }
inline QString needs_an_image() { return tr("画像を1枚以上選択してください。"); }
inline QString preview_needs_an_image() { return tr("画像を選択してください。"); }
inline QString save_video_caption() { return tr("保存先"); }
inline QString starting() { return tr("開始しています..."); }
inline QString file_access_error_title() { return tr("ファイルアクセスエラー"); }
inline QString destination_error_title() { return tr("保存先エラー"); }
inline QString unreadable_title() { return tr("読み込めない画像"); }
// names is ready-made text set between blank lines, and may hold several lines such as list_item
// gives. The advice quotes the label of remove.
inline QString unreadable_text(const QString& names) {
    return tr("次の画像を読み込めないため、動画を作成できません。\n\n%1\n\n"
              "リストで選んで「✕ 削除」を押し、外してから作成し直してください。")
        .arg(names);
}
inline QString too_long_title() { return tr("動画が長すぎます"); }
// Opens with two line breaks, so that it forms its own paragraph when added to another message
// such as too_long_text's.
inline QString too_long_fewer_photos() { return tr("\n\n写真を減らしてから作成し直してください。"); }
// Suits the result of fitting_seconds_per_slide: 4 reads 4 秒. Where that finds none,
// too_long_fewer_photos has words that need no number.
inline QString too_long_fits_at(int seconds) { return tr("\n\n1枚の滞在時間を %1 秒にすると収まります。").arg(seconds); }
inline QString shorten_seconds() { return tr("秒数を短くして合わせる"); }
inline QString cancel() { return tr("キャンセル"); }
inline QString finished_title() { return tr("完了 🎉"); }
inline QString finished_text(const QString& path) { return tr("動画が完成しました！\n\n保存先:\n%1").arg(path); }
inline QString finished_size(const QString& size) { return tr("\n\nファイルサイズ: %1").arg(size); }
// "音量: −14.0 LUFS", with the true minus sign.
inline QString finished_loudness(double lufs) {
    // Rounded to one decimal first, then the ASCII hyphen becomes U+2212: -14.04 gives −14.0. The
    // single line break keeps it right below the text it is added to, where finished_size starts a
    // new paragraph.
    return tr("\n音量: %1 LUFS").arg(QString::number(lufs, 'f', 1).replace(QLatin1Char('-'), QChar(0x2212)));
}
inline QString failed_title() { return tr("エラーが発生しました"); }
inline QString confirm_title() { return tr("確認"); }
inline QString close_during_run() { return tr("動画生成中です。終了しますか？"); }

// The project: "ファイル" and "編集".
inline QString file_menu() { return tr("ファイル"); }
inline QString new_project() { return tr("新規"); }
inline QString open_project() { return tr("開く..."); }
inline QString recent_projects() { return tr("最近使ったプロジェクト"); }
inline QString save() { return tr("保存"); }
inline QString save_as() { return tr("名前を付けて保存..."); }
inline QString save_as_caption() { return tr("名前を付けて保存"); }
inline QString open_project_caption() { return tr("プロジェクトを開く"); }
inline QString project_filter() { return tr("Vistaloom プロジェクト (*.vistaloom)"); }
inline QString any_file_filter() { return tr("すべてのファイル (*)"); }
inline QString untitled() { return tr("無題"); }
inline QString save_changes() { return tr("変更を保存しますか？"); }
inline QString dont_save() { return tr("保存しない"); }
inline QString cannot_open_title() { return tr("プロジェクトを開けません"); }
// Both values go in with one call, so a % in the file's name is not taken for a marker.
// project_error_text gives a sentence that fits why.
inline QString cannot_open(const QString& name, const QString& why) { return tr("%1 を開けませんでした。\n\n%2").arg(name, why); }
inline QString skipped_setting(int line, const QString& key) { return tr("%1行目「%2」").arg(line).arg(key); }
// Joins the entries with a comma that is itself translated. An empty list would leave just the
// opening words, so it needs at least one entry.
inline QString skipped_settings(const QStringList& skipped) {
    return tr("知らない設定を読み飛ばしました: ") + skipped.join(tr("、"));
}
inline QString cannot_save_title() { return tr("保存できません"); }
inline QString cannot_save(const QString& path, const QString& why) { return tr("%1 に保存できませんでした。\n%2").arg(path, why); }
inline QString recovery_title() { return tr("復元"); }
inline QString offer_recovery() { return tr("前回の作業が保存されていません。復元しますか？"); }
inline QString recover() { return tr("復元"); }
inline QString discard() { return tr("破棄"); }
inline QString cannot_recover_title() { return tr("復元できません"); }
// Says that the file has been moved already, so aside is its new path and the move has to come
// first.
inline QString damaged_recovery(const QString& aside, const QString& why) {
    return tr("前回の作業の復元ファイルが壊れているため、開きませんでした。\n"
              "ファイルは %1 に移しました。\n\n%2")
        .arg(aside, why);
}
inline QString edit_menu() { return tr("編集"); }
inline QString undo() { return tr("元に戻す"); }
inline QString redo() { return tr("やり直す"); }
// "元に戻す: 削除"
inline QString with_step(const QString& action, const QString& step) { return action + tr(": ") + step; }
// The step names carry no marks such as ▲ or ✕, unlike the buttons' labels, as they follow an
// action's name in with_step: 元に戻す: 移動.
inline QString move_step() { return tr("移動"); }
inline QString add_step() { return tr("追加"); }
inline QString remove_step() { return tr("削除"); }
inline QString clear_step() { return tr("全クリア"); }
inline QString set_cover_step() { return tr("カバーに設定"); }
// images and clips are patterns separated by spaces, and each marker is filled wherever it stands:
// *.jpg and *.mp4 give one entry for both, one for *.jpg and one for *.mp4. The joint entry comes
// first, and Qt selects the first entry unless told otherwise.
inline QString images_and_clips_filter(const QString& images, const QString& clips) {
    return tr("画像・動画 (%1 %2);;Images (%1);;動画 (%2)").arg(images, clips);
}

// "バージョン・免責事項"
inline QString information_title(const QString& name) { return tr("%1 - 情報・免責事項").arg(name); }
inline QStringList information_lines(const QString& name, const QString& version, const QString& author,
                                     const QString& email) {
    // Each line is a key of its own, and the sentence on damages runs over two of them, so a
    // translation has to divide it as well. author and email are appended after the lookup and
    // stay out of the keys; the empty strings make blank lines.
    return {tr("%1  v%2").arg(name, version),
            tr("製作者: ") + author,
            tr("問い合わせ: ") + email,
            QString(),
            tr("【免責事項】"),
            tr("本ソフトウェアの使用により生じた損害・損失について、"),
            tr("製作者は一切の責任を負いません。"),
            tr("著作権のある素材の使用は、利用者の責任において行ってください。"),
            QString(),
            tr("© 2026 Vistaloom Project. All rights reserved.")};
}

}  // namespace vistaloom::texts
