// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

#include "texts/window_texts.h"

// The words of the dialogs that choose photos from a folder and show them
// one by one, through Qt's translation as the panes' are.
namespace vistaloom::texts {

// "フォルダから選ぶ": a camera roll's shots, chosen or not and why.
inline QString pick_title() { return tr("フォルダから選ぶ"); }
inline QString reading_roll() { return tr("写真を読み込み中..."); }
inline QString reading_roll_progress(int done, int total) { return tr("写真を読み込み中... %1/%2").arg(done).arg(total); }
inline QString roll_too_large(int most) {
    return tr("写真と動画が%1を超えています。フォルダを分けて選んでください。").arg(most);
}
inline QString roll_empty() { return tr("写真も動画も見つかりません。"); }
inline QString roll_unreadable(const QString& why) { return tr("読み込めませんでした: ") + why; }
inline QString pick_list_tooltip() { return tr("クリックで選択に加える／外す"); }
inline QString pick_count() { return tr("枚数:"); }
inline QString pick_or_length() { return tr("または 長さ:"); }
inline QString pick_add() { return tr("追加"); }
inline QString chosen_mark() { return tr("✔ 選択"); }
inline QString rejected_blurred() { return tr("ぶれ"); }
inline QString rejected_similar() { return tr("似た写真"); }
inline QString rejected_screenshot() { return tr("スクリーンショット"); }
inline QString chosen_of(int shots, int chosen) { return tr("%1 枚から %2 枚を選択").arg(shots).arg(chosen); }
inline QString unreadable_files(int count) { return tr("（読めないファイル %1 件）").arg(count); }

// "プレビュー": the photos fitted, one at a time.
inline QString preview_title() { return tr("プレビュー"); }
inline QString previous_photo() { return tr("◀ 前へ"); }
inline QString next_photo() { return tr("次へ ▶"); }
inline QString photo_error(const QString& error) { return tr("エラー:\n") + error; }

}  // namespace vistaloom::texts
