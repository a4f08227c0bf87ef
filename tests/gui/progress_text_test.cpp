// SPDX-License-Identifier: GPL-2.0-or-later
// The words and percentages the window shows for the engine's progress
// reports and notices.
#include <QtTest>

#include "texts/progress_text.h"

using vistaloom::Progress;
using vistaloom::ProgressNotice;
using vistaloom::ProgressPhase;

Q_DECLARE_METATYPE(ProgressPhase)
Q_DECLARE_METATYPE(ProgressNotice)

class ProgressTextTest : public QObject {
    Q_OBJECT
private slots:
    void phases_data();
    void phases();
    void notices_data();
    void notices();
};

void ProgressTextTest::phases_data() {
    QTest::addColumn<ProgressPhase>("phase");
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("total");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("text");

    using P = ProgressPhase;
    QTest::newRow("first image") << P::loading << 0 << 5 << 0.0 << 0 << "画像処理中 (1/5)";
    QTest::newRow("last image") << P::loading << 4 << 5 << 0.2 << 20 << "画像処理中 (5/5)";
    QTest::newRow("beats") << P::analysing_beats << 0 << 0 << 0.25 << 25 << "ビートを解析中...";
    QTest::newRow("music length") << P::measuring_music << 0 << 0 << 0.25 << 25
                                  << "音楽の長さを測定中...";
    QTest::newRow("placing starts") << P::assembling << 0 << 5 << 0.25 << 25
                                    << "トランジション合成中...";
    QTest::newRow("placed 3 of 5") << P::assembling << 3 << 5 << 0.4 << 40
                                   << "トランジション合成中 (3/5)";
    QTest::newRow("assembled") << P::assembled << 5 << 5 << 0.5 << 50 << "動画クリップを構築中...";
    QTest::newRow("music") << P::attaching_music << 0 << 0 << 0.52 << 52 << "音楽を合成中...";
    QTest::newRow("writing starts") << P::writing_starts << 0 << 240 << 0.55 << 55
                                    << "MP4書き出し中 (しばらくお待ちください)...";
    // Rounded to the nearest whole percent, in the bar and in the words.
    QTest::newRow("writing, rounded down") << P::writing << 100 << 240 << 0.7349 << 73
                                           << "MP4書き出し中... 73%";
    QTest::newRow("writing, rounded up") << P::writing << 101 << 240 << 0.735 << 74
                                         << "MP4書き出し中... 74%";
    // Of two passes, each says which runs.
    QTest::newRow("first pass") << P::first_pass << 120 << 240 << 0.66 << 66
                                << "MP4書き出し中 (パス 1/2: 解析)... 66%";
    QTest::newRow("second pass") << P::second_pass << 120 << 240 << 0.88 << 88
                                 << "MP4書き出し中 (パス 2/2)... 88%";
    QTest::newRow("finished") << P::finished << 240 << 240 << 1.0 << 100 << "完了！";
}

void ProgressTextTest::phases() {
    QFETCH(ProgressPhase, phase);
    QFETCH(int, done);
    QFETCH(int, total);
    QFETCH(double, fraction);
    QFETCH(int, percent);
    QFETCH(QString, text);

    const Progress progress{phase, static_cast<std::size_t>(done), static_cast<std::size_t>(total),
                            fraction};
    QCOMPARE(vistaloom::progress_display(progress), (vistaloom::ProgressDisplay{percent, text}));
}

void ProgressTextTest::notices_data() {
    QTest::addColumn<ProgressNotice>("notice");
    QTest::addColumn<QString>("text");

    QTest::newRow("unreadable") << ProgressNotice::music_unreadable
                                << "音楽を読み込めないため、一定の間隔で切り替えます";
    QTest::newRow("no pulse") << ProgressNotice::no_pulse
                              << "ビートを検出できないため、一定の間隔で切り替えます";
    QTest::newRow("too short") << ProgressNotice::music_too_short
                               << "音楽が短いため、動画は音楽より長くなります";
    QTest::newRow("too long") << ProgressNotice::music_too_long
                              << "音楽が長いため、音楽の途中で動画が終わります";
}

void ProgressTextTest::notices() {
    QFETCH(ProgressNotice, notice);
    QFETCH(QString, text);
    QCOMPARE(vistaloom::notice_text(notice), text);
}

QTEST_MAIN(ProgressTextTest)
#include "progress_text_test.moc"
