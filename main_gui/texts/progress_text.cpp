// SPDX-License-Identifier: GPL-2.0-or-later
#include "texts/progress_text.h"

#include <cmath>

#include <QFileInfo>

namespace vistaloom {
namespace {

// Turns progress reports and notices into the percent and the Japanese status lines that the
// window shows. progress_display rounds the fraction to a whole percent once and hands it to
// phase_text, so the bar and the text of the writing phases show the same number. A notice has no
// percent and goes through notice_text, or through file_notice_text when a file comes with it.
QString phase_text(const Progress& progress, int percent) {
    switch (progress.phase) {
    case ProgressPhase::loading:
        // Counts from one for the reader: done 0 of 5 shows 1/5.
        return QStringLiteral("画像処理中 (%1/%2)").arg(progress.done + 1).arg(progress.total);
    case ProgressPhase::analysing_beats: return QStringLiteral("ビートを解析中...");
    case ProgressPhase::measuring_music: return QStringLiteral("音楽の長さを測定中...");
    case ProgressPhase::assembling:
        // With nothing done yet the count is left out.
        if (progress.done == 0) return QStringLiteral("トランジション合成中...");
        return QStringLiteral("トランジション合成中 (%1/%2)").arg(progress.done).arg(progress.total);
    case ProgressPhase::assembled: return QStringLiteral("動画クリップを構築中...");
    case ProgressPhase::attaching_music: return QStringLiteral("音楽を合成中...");
    case ProgressPhase::measuring_loudness: return QStringLiteral("音量を測定中...");
    case ProgressPhase::writing_starts:
        return QStringLiteral("MP4書き出し中 (しばらくお待ちください)...");
    // Only %1 is a marker; the % after it stays as the percent sign, so 45 shows as 45%.
    case ProgressPhase::writing: return QStringLiteral("MP4書き出し中... %1%").arg(percent);
    case ProgressPhase::first_pass:
        return QStringLiteral("MP4書き出し中 (パス 1/2: 解析)... %1%").arg(percent);
    case ProgressPhase::second_pass:
        return QStringLiteral("MP4書き出し中 (パス 2/2)... %1%").arg(percent);
    case ProgressPhase::finished: break;
    }
    return QStringLiteral("完了！");
}

}  // namespace

ProgressDisplay progress_display(const Progress& progress) {
    // Rounds to the nearest percent: 0.456 gives 46, where a cast alone would give 45.
    const int percent = static_cast<int>(std::lround(progress.fraction * 100));
    return {percent, phase_text(progress, percent)};
}

QString notice_text(ProgressNotice notice) {
    switch (notice) {
    case ProgressNotice::music_unreadable:
        return QStringLiteral("音楽を読み込めないため、一定の間隔で切り替えます");
    case ProgressNotice::no_pulse:
        return QStringLiteral("ビートを検出できないため、一定の間隔で切り替えます");
    case ProgressNotice::music_too_short:
        return QStringLiteral("音楽が短いため、動画は音楽より長くなります");
    case ProgressNotice::song_unreadable: return QStringLiteral("読み込めない曲を外しました");
    case ProgressNotice::sound_too_quiet:
        return QStringLiteral("音がほとんど無音のため、音量をそろえきれません");
    case ProgressNotice::music_too_long: break;
    }
    return QStringLiteral("音楽が長いため、音楽の途中で動画が終わります");
}

QString file_notice_text(ProgressNotice notice, const QString& file) {
    // Just the unreadable song is named; for other notices the file is ignored.
    if (notice == ProgressNotice::song_unreadable)
        return QStringLiteral("曲「%1」を読み込めないため、外しました").arg(QFileInfo(file).fileName());
    return notice_text(notice);
}

}  // namespace vistaloom
