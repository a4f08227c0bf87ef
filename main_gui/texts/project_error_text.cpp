// SPDX-License-Identifier: GPL-2.0-or-later
#include "texts/project_error_text.h"

namespace vistaloom {

// Builds the message for a project error in two steps: the problem picks a reason, with the
// error's value quoted in some of them, then the line number goes in front. The value is text
// throughout, even where it is a caption's length. The limits named, such as 50 photos or 200
// characters, are written into the sentences and not read from elsewhere.
QString project_error_text(const ProjectError& error) {
    const QString value = QString::fromStdString(error.value());
    QString reason;
    switch (error.problem()) {
    case ProjectProblem::not_utf8: reason = QStringLiteral("UTF-8 の文字ではありません。"); break;
    case ProjectProblem::no_path: reason = QStringLiteral("画像のパスがありません。"); break;
    case ProjectProblem::repeated_field:
        reason = QStringLiteral("スライドの設定「%1」が2回書かれています。").arg(value);
        break;
    case ProjectProblem::bad_seconds:
        reason = QStringLiteral("秒数は1〜15の数字にしてください（「%1」）。").arg(value);
        break;
    case ProjectProblem::bad_clip_seconds:
        reason = QStringLiteral("動画の秒数は0より大きく60までの数字にしてください（「%1」）。").arg(value);
        break;
    case ProjectProblem::caption_too_long:
        reason = QStringLiteral("キャプションが%1文字あります（200文字まで）。").arg(value);
        break;
    case ProjectProblem::too_many_slides: reason = QStringLiteral("画像が50枚を超えています。"); break;
    case ProjectProblem::bad_setting:
        reason = QStringLiteral("設定「%1」は使えない値です。").arg(value);
        break;
    case ProjectProblem::bad_trim:
        reason = QStringLiteral("動画の終了は開始より後に、開始から60秒以内にしてください（「%1」）。").arg(value);
        break;
    case ProjectProblem::missing: reason = QStringLiteral("ファイルが見つかりません。"); break;
    case ProjectProblem::is_folder: reason = QStringLiteral("フォルダです。プロジェクトファイルを選んでください。"); break;
    case ProjectProblem::unreadable: reason = QStringLiteral("ファイルを読み込めません。"); break;
    case ProjectProblem::unwritable_path:
        reason = QStringLiteral("タブや改行を含むパスは保存できません（%1）。").arg(value);
        break;
    }
    if (error.line() == 0) return reason;
    // The reason goes in last, so a marker inside the value it quotes is left as it is.
    return QStringLiteral("%1行目: %2").arg(error.line()).arg(reason);
}

}  // namespace vistaloom
