// SPDX-License-Identifier: GPL-2.0-or-later
// The generation run driven from the window: the checks before a run, what
// the worker is given, the running and writing looks, the result boxes, a
// real short run, and closing the window while a run goes on.
#include <cstdio>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/app_constants.h"
#include "texts/failure_text.h"
#include "window/main_window.h"
#include "support/window_steps.h"
#include "support/dialog_script.h"
#include "support/video_probe.h"
#include "support/test_images.h"
#include "app/styles.h"
#include <vistaloom/slideshow.h>

using vistaloom::CanvasShape;
using vistaloom::Framing;
using vistaloom::MainWindow;
using vistaloom::PhotoListModel;
using vistaloom::Progress;
using vistaloom::ProgressNotice;
using vistaloom::ProgressPhase;
using vistaloom::ResizeMode;
using vistaloom::VideoWorker;
using vistaloom::test_support::DialogScript;
using vistaloom::test_support::probe_video;
using vistaloom::test_support::write_garbage;
using vistaloom::test_support::write_image;
using namespace vistaloom::test_support;

namespace {

constexpr int RUN_TIMEOUT_MS = 120000;
const QString CLOSE_DURING_RUN = QStringLiteral("--close-during-run");

void add(MainWindow& window, DialogScript& dialogs, const QStringList& paths) {
    dialogs.open_files_answers.append(paths);
    window.photo_list()->add_images();
}

void verify_idle(const MainWindow& window) {
    QVERIFY(window.run()->generate_button()->isEnabled());
    QVERIFY(window.run()->preview_button()->isEnabled());
    QCOMPARE(window.run()->generate_button()->text(), QStringLiteral("▶  動画を生成 (MP4)"));
    QCOMPARE(window.run()->generate_button()->styleSheet(), vistaloom::GENERATE_STYLE);
    QVERIFY(window.run()->progress_bar()->isHidden());
    QCOMPARE(window.run()->progress_bar()->styleSheet(), vistaloom::STYLE_PROGRESS_NORMAL);
    QVERIFY(window.run()->status_label()->text().isEmpty());
    QVERIFY(!window.run()->writing());
}

// Whether `text` is `pattern`, each "*" in it standing for any text.
bool matches(const QString& text, const QString& pattern) {
    const QStringList parts = pattern.split('*');
    if (!text.startsWith(parts.first()) || !text.endsWith(parts.last())) return false;
    qsizetype from = parts.first().size();
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        from = text.indexOf(parts[i], from);
        if (from < 0) return false;
        from += parts[i].size();
    }
    return parts.size() == 1 ? text == pattern : from <= text.size() - parts.last().size();
}

QStringList small_images(const QTemporaryDir& dir, int count) {
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(write_image(dir, QStringLiteral("image%1.png").arg(i), 64, 96,
                                 QColor::fromHsv(i * 50 % 360, 200, 200)));
    return paths;
}

// A report of the engine as the worker relays it.
Progress report(ProgressPhase phase, double fraction, std::size_t done = 0, std::size_t total = 0) {
    return {phase, done, total, fraction};
}

}  // namespace

class GenerationRunTest : public QObject {
    Q_OBJECT
private slots:
    void checks_before_a_run_data();
    void checks_before_a_run();
    void unreadable_photos_refuse_the_run_at_once();
    void existing_output_file_is_left_untouched_by_the_check();
    void controls_carry_their_values_data();
    void controls_carry_their_values();
    void worker_gets_the_window_settings();
    void progress_shows_the_phase_in_words();
    void writing_look_applies_once_from_the_writer_start();
    void completion_resets_before_the_result_box();
    void failure_resets_keeps_every_choice_and_allows_a_new_run();
    void real_run_writes_a_playable_mp4();
    void closing_without_a_run_asks_nothing();
    void closing_during_a_run_and_answering_no_keeps_it_going();
    void a_run_that_ends_closes_the_question();
    void closing_during_a_run_cancels_it_and_exits_cleanly();
};

void GenerationRunTest::checks_before_a_run_data() {
    QTest::addColumn<bool>("with_images");
    QTest::addColumn<QString>("save_answer");  // {dir} is the temporary folder
    QTest::addColumn<QString>("title");        // empty: no message
    QTest::addColumn<QString>("text");         // "*" stands for any text
    QTest::addColumn<QString>("output");       // empty: no run starts

    QTest::newRow("no images: warning and no save dialog")
        << false << "{dir}/out.mp4" << "エラー" << "画像を1枚以上選択してください。" << "";
    QTest::newRow("save dialog cancelled") << true << "" << "" << "" << "";
    // The engine's check: a sentence naming the file (and the folder at
    // fault), then its English message under "詳細:".
    QTest::newRow("folder that does not exist")
        << true << "{dir}/nowhere/out.mp4" << "保存先エラー"
        << "動画「out.mp4」を保存できません。保存先のフォルダ「{dir}/nowhere」が見つかりません。*"
           "\n\n詳細: {dir}/nowhere/out.mp4: the folder {dir}/nowhere does not exist\n発生箇所: *"
        << "";
    QTest::newRow("a file where the folder should be")
        << true << "{dir}/afile/out.mp4" << "保存先エラー"
        << "動画「out.mp4」を保存できません。「{dir}/afile」はフォルダではなくファイルです。*"
           "\n\n詳細: {dir}/afile/out.mp4: {dir}/afile is a file, not a folder\n発生箇所: *"
        << "";
    QTest::newRow("a folder stands at the path")
        << true << "{dir}/taken.mp4" << "ファイルアクセスエラー"
        << "「taken.mp4」はフォルダのため*\n\n詳細: {dir}/taken.mp4: the output path names a folder\n*"
        << "";
    QTest::newRow("a read-only file at the path")
        << true << "{dir}/locked.mp4" << "ファイルアクセスエラー"
        << "「locked.mp4」は読み取り専用のため*\n\n詳細: {dir}/locked.mp4: the file is read-only\n*"
        << "";
    // The dialog adds the suffix and asks about replacing; the window adds
    // nothing, or it could replace a file nobody was asked about.
    QTest::newRow("name without the suffix written as the dialog returned it")
        << true << "{dir}/clip" << "" << "" << "{dir}/clip";
    QTest::newRow("suffix in capitals kept") << true << "{dir}/clip.MP4" << "" << ""
                                             << "{dir}/clip.MP4";
    QTest::newRow("bare name checked against the current folder")
        << true << "bare.mp4" << "" << "" << "bare.mp4";
}

void GenerationRunTest::checks_before_a_run() {
    QFETCH(bool, with_images);
    QFETCH(QString, save_answer);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, output);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.mp4")));
    for (const char* name : {"afile", "locked.mp4"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::setPermissions(dir.filePath("locked.mp4"), QFileDevice::ReadOwner));
    const QString previous_folder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const auto restore_folder = qScopeGuard([&] { QDir::setCurrent(previous_folder); });

    MainWindow window;
    DialogScript dialogs(window);
    // An image that does not exist: a run that starts fails at once. Its
    // thumbnail's verdict is still on its way, so the run does start.
    if (with_images) add(window, dialogs, {dir.filePath("gone.png")});
    dialogs.dialog_captions.clear();
    dialogs.dialog_filters.clear();
    dialogs.save_file_answers = {save_answer.replace("{dir}", dir.path())};

    window.run()->generate_video();

    if (with_images) {
        QCOMPARE(dialogs.dialog_captions, QStringList{"保存先 | output.mp4"});
        QCOMPARE(dialogs.dialog_filters, QStringList{"Video (*.mp4)"});
    } else {
        QVERIFY(dialogs.dialog_captions.isEmpty());
    }
    if (title.isEmpty()) {
        QVERIFY(dialogs.messages.isEmpty());
    } else {
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].icon,
                 with_images ? QMessageBox::Critical : QMessageBox::Warning);
        QCOMPARE(dialogs.messages[0].title, title);
        text.replace("{dir}", dir.path());
        QVERIFY2(matches(dialogs.messages[0].text, text), qPrintable(dialogs.messages[0].text));
    }
    if (output.isEmpty()) {
        QVERIFY(!window.run()->worker());
        verify_idle(window);
    } else {
        QVERIFY(window.run()->worker());
        QCOMPARE(window.run()->worker()->request.output, output.replace("{dir}", dir.path()));
        QVERIFY(!window.run()->generate_button()->isEnabled());
        // Let the doomed run end before the folder goes.
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, RUN_TIMEOUT_MS);
    }
}

void GenerationRunTest::unreadable_photos_refuse_the_run_at_once() {
    QTemporaryDir dir;
    const QStringList good = small_images(dir, 2);
    const QString broken = write_garbage(dir, QStringLiteral("broken.jpg"));
    const QString gone = dir.filePath(QStringLiteral("gone.png"));
    MainWindow window;
    DialogScript dialogs(window);
    add(window, dialogs, {good[0], broken, good[1], gone});
    QTRY_COMPARE(window.statuses().unreadable_paths().size(), 2);
    QCOMPARE(window.photo_list()->count_label()->text(),
             QStringLiteral("画像: 2 枚（読み込めない画像: 2 枚）  ／  ⭐ カバー: [1] image0.png"));
    dialogs.dialog_captions.clear();
    dialogs.save_file_answers = {dir.filePath("out.mp4")};

    window.run()->generate_video();
    // Before the save dialog: the photos are named, and the way out is told.
    QVERIFY(dialogs.dialog_captions.isEmpty());
    QVERIFY(!window.run()->worker());
    verify_idle(window);
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].icon, QMessageBox::Warning);
    QCOMPARE(dialogs.messages[0].title, QStringLiteral("読み込めない画像"));
    QCOMPARE(dialogs.messages[0].text,
             QStringLiteral("次の画像を読み込めないため、動画を作成できません。\n\n"
                            "・broken.jpg\n・gone.png\n\n"
                            "リストで選んで「✕ 削除」を押し、外してから作成し直してください。"));

    // Once they are removed the run starts.
    select_rows(window, {1, 3});
    window.photo_list()->remove_selected();
    QCOMPARE(window.photo_list()->count_label()->text(),
             QStringLiteral("画像: 2 枚  ／  ⭐ カバー: [1] image0.png"));
    window.run()->generate_video();
    QVERIFY(window.run()->worker());
    window.run()->worker()->cancel();
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 2, RUN_TIMEOUT_MS);
}

void GenerationRunTest::existing_output_file_is_left_untouched_by_the_check() {
    QTemporaryDir dir;
    const QString existing = dir.filePath("keep.mp4");
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("original bytes");
    }
    const QDateTime modified = QFileInfo(existing).lastModified();

    MainWindow window;
    DialogScript dialogs(window);
    add(window, dialogs, {dir.filePath("gone.png")});
    dialogs.save_file_answers = {existing};
    window.run()->generate_video();
    QVERIFY(window.run()->worker());  // the check passed and the run started
    QCOMPARE(window.run()->worker()->request.output, existing);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, RUN_TIMEOUT_MS);
    QCOMPARE(dialogs.messages[0].title, QStringLiteral("エラーが発生しました"));

    QFile file(existing);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("original bytes"));
    QCOMPARE(QFileInfo(existing).lastModified(), modified);
}

void GenerationRunTest::controls_carry_their_values_data() {
    QTest::addColumn<QString>("interval_text");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("resize_text");
    QTest::addColumn<ResizeMode>("resize");
    QTest::addColumn<QString>("framing_text");
    QTest::addColumn<Framing>("framing");
    QTest::addColumn<QString>("canvas_text");
    QTest::addColumn<CanvasShape>("canvas");

    QTest::newRow("first items") << "フルオート (全切替)" << 0 << "画面に収める (ぼかし背景)"
                                 << ResizeMode::fit << "中央" << Framing::center << "9:16（縦）"
                                 << CanvasShape::tall_9_16;
    QTest::newRow("every image, fill, faces, 4:5")
        << "1枚ごと" << 1 << "画面いっぱいに拡大" << ResizeMode::fill << "顔を優先"
        << Framing::faces << "4:5" << CanvasShape::portrait_4_5;
    QTest::newRow("every third, square") << "3枚ごと" << 3 << "画面に収める (ぼかし背景)"
                                         << ResizeMode::fit << "中央" << Framing::center
                                         << "1:1（正方形）" << CanvasShape::square_1_1;
    QTest::newRow("every fifth, wide") << "5枚ごと" << 5 << "画面いっぱいに拡大" << ResizeMode::fill
                                       << "中央" << Framing::center << "16:9（横）"
                                       << CanvasShape::wide_16_9;
    QTest::newRow("none") << "なし" << vistaloom::NO_TRANSITIONS << "画面に収める (ぼかし背景)"
                          << ResizeMode::fit << "中央" << Framing::center << "9:16（縦）"
                          << CanvasShape::tall_9_16;
}

void GenerationRunTest::controls_carry_their_values() {
    QFETCH(QString, interval_text);
    QFETCH(int, interval);
    QFETCH(QString, resize_text);
    QFETCH(ResizeMode, resize);
    QFETCH(QString, framing_text);
    QFETCH(Framing, framing);
    QFETCH(QString, canvas_text);
    QFETCH(CanvasShape, canvas);

    MainWindow window;
    // Chosen by what the user reads; the slideshow gets the item's value.
    window.settings()->interval()->setCurrentText(interval_text);
    window.settings()->resize()->setCurrentText(resize_text);
    window.settings()->framing()->setCurrentText(framing_text);
    window.settings()->canvas()->setCurrentText(canvas_text);
    QCOMPARE(window.settings()->canvas()->currentText(), canvas_text);
    const vistaloom::Slideshow slideshow = window.document().slideshow();
    QCOMPARE(slideshow.transition_interval, interval);
    QVERIFY(slideshow.resize == resize);
    QVERIFY(slideshow.framing == framing);
    QVERIFY(slideshow.canvas == canvas);
}

void GenerationRunTest::worker_gets_the_window_settings() {
    QTemporaryDir dir;
    const QStringList images = small_images(dir, 5);

    MainWindow window;
    DialogScript dialogs(window);
    add(window, dialogs, images);
    set_cover(window, 3);
    set_seconds(window, 1, 4.5);
    set_caption(window, 4, QStringLiteral("おわり"));
    dialogs.open_file_answers = {"/music/song.m4a"};
    window.music()->choose_music();
    window.music()->fade_buttons()[3].second->click();
    window.music()->beat_sync()->setChecked(true);
    window.music()->fit_music()->setChecked(true);
    window.music()->clip_sound()->setChecked(true);
    window.settings()->seconds()->setValue(7);
    window.settings()->interval()->setCurrentText(QStringLiteral("なし"));
    window.settings()->resize()->setCurrentText(QStringLiteral("画面いっぱいに拡大"));
    window.settings()->framing()->setCurrentText(QStringLiteral("顔を優先"));
    window.settings()->canvas()->setCurrentText(QStringLiteral("1:1（正方形）"));
    dialogs.save_file_answers = {dir.filePath("out.mp4")};

    window.run()->generate_video();
    QVERIFY(window.run()->worker());
    // Stopped before it costs anything: only what it was given matters here.
    window.run()->worker()->cancel();
    const vistaloom::RenderRequest& request = window.run()->worker()->request;
    const vistaloom::Slideshow& show = request.slideshow;
    QCOMPARE(request.output, dir.filePath("out.mp4"));
    QVERIFY(show.canvas == CanvasShape::square_1_1);
    QCOMPARE(show.slides.size(), std::size_t(5));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(QString::fromStdString(show.slides[std::size_t(i)].path), images[i]);
    QVERIFY(show.slides[1].seconds == 4.5);
    QVERIFY(!show.slides[0].seconds);
    QCOMPARE(show.slides[4].caption, std::string("おわり"));
    QCOMPARE(show.cover, std::size_t(3));
    // The video opens with the cover, the others in list order.
    QStringList video_order;
    for (const vistaloom::Slide& slide : vistaloom::slides_in_video_order(show))
        video_order.append(QString::fromStdString(slide.path));
    QCOMPARE(video_order, (QStringList{images[3], images[0], images[1], images[2], images[4]}));
    QCOMPARE(show.seconds_per_slide, 7.0);
    QCOMPARE(show.transition_interval, vistaloom::NO_TRANSITIONS);
    QVERIFY(show.resize == ResizeMode::fill);
    QVERIFY(show.framing == Framing::faces);
    QCOMPARE(show.music.songs, std::vector<std::string>{"/music/song.m4a"});
    QVERIFY(show.music.fade == vistaloom::FadeMode::both);
    QVERIFY(show.music.beat_sync);
    QVERIFY(show.music.fit_music);
    QVERIFY(show.music.clip_sound);
    // The window's own list keeps its order.
    QCOMPARE(listed_paths(window), images);

    // Running look, before any report arrives.
    QVERIFY(!window.run()->generate_button()->isEnabled());
    QVERIFY(!window.run()->preview_button()->isEnabled());
    QVERIFY(window.run()->progress_bar()->isVisibleTo(&window));
    QCOMPARE(window.run()->progress_bar()->value(), 0);
    QCOMPARE(window.run()->status_label()->text(), QStringLiteral("開始しています..."));
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, RUN_TIMEOUT_MS);

    // Without music the ticked boxes ask for nothing.
    window.music()->remove_music();
    dialogs.save_file_answers = {dir.filePath("out.mp4")};
    window.run()->generate_video();
    window.run()->worker()->cancel();
    QVERIFY(window.run()->worker()->request.slideshow.music.songs.empty());
    QVERIFY(!window.run()->worker()->request.slideshow.music.beat_sync);
    QVERIFY(!window.run()->worker()->request.slideshow.music.fit_music);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 2, RUN_TIMEOUT_MS);
}

void GenerationRunTest::progress_shows_the_phase_in_words() {
    MainWindow window;
    window.run()->on_progress(report(ProgressPhase::loading, 0.1, 1, 5));
    QCOMPARE(window.run()->progress_bar()->value(), 10);
    QCOMPARE(window.run()->status_label()->text(), QStringLiteral("画像処理中 (2/5)"));
    // A notice says why in the status line; the bar stays.
    window.run()->on_notice(ProgressNotice::no_pulse);
    QCOMPARE(window.run()->progress_bar()->value(), 10);
    QCOMPARE(window.run()->status_label()->text(),
             QStringLiteral("ビートを検出できないため、一定の間隔で切り替えます"));
}

void GenerationRunTest::writing_look_applies_once_from_the_writer_start() {
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);

    // However far the bar has got, the look waits for the writer.
    window.run()->on_progress(report(ProgressPhase::attaching_music, 0.6));
    QCOMPARE(window.run()->progress_bar()->value(), 60);
    QCOMPARE(window.run()->status_label()->text(), QStringLiteral("音楽を合成中..."));
    QVERIFY(!window.run()->writing());
    QCOMPARE(window.run()->progress_bar()->styleSheet(), vistaloom::STYLE_PROGRESS_NORMAL);
    QCOMPARE(window.run()->generate_button()->styleSheet(), vistaloom::GENERATE_STYLE);

    window.run()->on_progress(report(ProgressPhase::writing_starts, 0.5));
    QVERIFY(window.run()->writing());
    QCOMPARE(window.run()->progress_bar()->styleSheet(), vistaloom::STYLE_PROGRESS_WRITING);
    QCOMPARE(window.run()->generate_button()->styleSheet(), vistaloom::GENERATE_WRITING_STYLE);
    QCOMPARE(window.run()->generate_button()->text(), QStringLiteral("⏳  書き出し中..."));

    // Applied once: later reports, the finish included, leave the look alone.
    window.run()->generate_button()->setStyleSheet(QStringLiteral("marker"));
    window.run()->progress_bar()->setStyleSheet(QStringLiteral("marker"));
    window.run()->on_progress(report(ProgressPhase::writing, 0.8, 100, 240));
    QCOMPARE(window.run()->status_label()->text(), QStringLiteral("MP4書き出し中... 80%"));
    window.run()->on_progress(report(ProgressPhase::finished, 1.0));
    QCOMPARE(window.run()->generate_button()->styleSheet(), QStringLiteral("marker"));
    QCOMPARE(window.run()->progress_bar()->styleSheet(), QStringLiteral("marker"));
    QCOMPARE(window.run()->progress_bar()->value(), 100);

    // The next run starts green.
    add(window, dialogs, {dir.filePath("gone.png")});
    dialogs.save_file_answers = {dir.filePath("out.mp4")};
    window.run()->generate_video();
    QVERIFY(!window.run()->writing());
    QCOMPARE(window.run()->progress_bar()->styleSheet(), vistaloom::STYLE_PROGRESS_NORMAL);
    QCOMPARE(window.run()->progress_bar()->value(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, RUN_TIMEOUT_MS);
}

void GenerationRunTest::completion_resets_before_the_result_box() {
    MainWindow window;
    DialogScript dialogs(window);
    window.run()->generate_button()->setEnabled(false);
    window.run()->preview_button()->setEnabled(false);
    window.run()->progress_bar()->show();
    window.run()->on_progress(report(ProgressPhase::writing, 0.7, 50, 100));

    bool idle_when_shown = false;
    dialogs.on_message = [&](const auto&) {
        idle_when_shown = window.run()->generate_button()->isEnabled() && window.run()->preview_button()->isEnabled() &&
                          window.run()->progress_bar()->isHidden() && window.run()->status_label()->text().isEmpty() &&
                          !window.run()->writing();
    };
    window.run()->on_finished(QStringLiteral("/videos/out.mp4"));
    QVERIFY(idle_when_shown);
    verify_idle(window);
    QCOMPARE(window.run()->progress_bar()->value(), 70);  // the next run sets it to 0
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].icon, QMessageBox::Information);
    QCOMPARE(dialogs.messages[0].title, QStringLiteral("完了 🎉"));
    QCOMPARE(dialogs.messages[0].text,
             QStringLiteral("動画が完成しました！\n\n保存先:\n/videos/out.mp4"));

    idle_when_shown = false;
    window.run()->on_progress(report(ProgressPhase::writing, 0.6, 20, 100));
    window.run()->on_error(QStringLiteral("broken\n\ntrace"));
    QVERIFY(idle_when_shown);
    verify_idle(window);
    QCOMPARE(dialogs.messages[1].icon, QMessageBox::Critical);
    QCOMPARE(dialogs.messages[1].title, QStringLiteral("エラーが発生しました"));
    QCOMPARE(dialogs.messages[1].text, QStringLiteral("broken\n\ntrace"));
}

void GenerationRunTest::failure_resets_keeps_every_choice_and_allows_a_new_run() {
    QTemporaryDir dir;
    const QStringList images = small_images(dir, 3);

    MainWindow window;
    DialogScript dialogs(window);
    add(window, dialogs, images);
    // Every photo could be read when it was added; one is gone since.
    QTRY_VERIFY(!photos(window).index(1).data(Qt::DecorationRole).isNull());
    QVERIFY(QFile::remove(images[1]));
    set_cover(window, 2);
    dialogs.open_file_answers = {dir.filePath("song.mp3")};
    window.music()->choose_music();
    window.music()->fade_buttons()[1].second->click();
    window.settings()->seconds()->setValue(2);
    window.settings()->interval()->setCurrentIndex(2);
    window.settings()->resize()->setCurrentIndex(1);
    const auto rows = [&] {
        QStringList texts;
        for (int i = 0; i < window.document().slide_count(); ++i)
            texts.append(photos(window).index(i).data().toString());
        return texts;
    };
    const QStringList rows_before = rows();
    const QString count_before = window.photo_list()->count_label()->text();

    dialogs.save_file_answers = {dir.filePath("out.mp4"), dir.filePath("again.mp4")};
    window.run()->generate_video();
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, RUN_TIMEOUT_MS);

    const auto& failure = dialogs.messages[0];
    QCOMPARE(failure.icon, QMessageBox::Critical);
    QCOMPARE(failure.title, QStringLiteral("エラーが発生しました"));
    // The sentence for the missing image, then what happened where, in English.
    const QStringList parts = failure.text.split(QStringLiteral("\n\n"));
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts[0], vistaloom::failure_sentence(vistaloom::ErrorKind::image_missing, images[1]));
    QVERIFY2(parts[1].startsWith(QStringLiteral("詳細: %1: the file does not exist\n発生箇所: ")
                                     .arg(images[1])),
             qPrintable(parts[1]));
    QVERIFY(!QFile::exists(dir.filePath("out.mp4")));

    verify_idle(window);
    QCOMPARE(listed_paths(window), images);
    QCOMPARE(window.document().cover(), 2);
    QCOMPARE(QString::fromStdString(window.document().slideshow().music.songs.at(0)), dir.filePath("song.mp3"));
    QCOMPARE(QString::fromLatin1(vistaloom::name_of(window.document().slideshow().music.fade)), QStringLiteral("in"));
    QCOMPARE(window.settings()->seconds()->value(), 2);
    QCOMPARE(window.settings()->interval()->currentIndex(), 2);
    QCOMPARE(window.settings()->resize()->currentIndex(), 1);
    QCOMPARE(window.photo_list()->count_label()->text(), count_before);
    QCOMPARE(rows(), rows_before);

    // A new run starts at once.
    window.run()->generate_video();
    QCOMPARE(window.run()->worker()->request.output, dir.filePath("again.mp4"));
    QVERIFY(!window.run()->generate_button()->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 2, RUN_TIMEOUT_MS);
}

void GenerationRunTest::real_run_writes_a_playable_mp4() {
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);
    add(window, dialogs, small_images(dir, 2));
    window.settings()->seconds()->setValue(1);
    set_seconds(window, 0, 2);  // one second more for the first photo
    window.settings()->interval()->setCurrentText(QStringLiteral("なし"));
    window.settings()->canvas()->setCurrentText(QStringLiteral("16:9（横）"));
    dialogs.save_file_answers = {dir.filePath("clip.mp4")};

    window.run()->generate_button()->click();
    QVERIFY(window.run()->worker());
    QSignalSpy reports(window.run()->worker(), &VideoWorker::progress_reported);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, RUN_TIMEOUT_MS);

    const QString output = dir.filePath("clip.mp4");
    QCOMPARE(dialogs.messages[0].title, QStringLiteral("完了 🎉"));
    QCOMPARE(dialogs.messages[0].text, QStringLiteral("動画が完成しました！\n\n保存先:\n") + output);
    verify_idle(window);
    QVERIFY(!reports.isEmpty());
    const auto last = reports.last().at(0).value<Progress>();
    QVERIFY(last.phase == ProgressPhase::finished);
    QCOMPARE(last.fraction, 1.0);

    const auto facts = probe_video(output.toStdString());
    QVERIFY(QString::fromStdString(facts.container).contains(QStringLiteral("mp4")));
    QCOMPARE(facts.video_codec, std::string("h264"));
    QCOMPARE(facts.width, 1920);
    QCOMPARE(facts.height, 1080);
    QCOMPARE(facts.frame_rate, 24.0);
    QVERIFY2(std::abs(facts.video_seconds - 3.0) < 0.1,
             qPrintable(QString::number(facts.video_seconds)));
}

void GenerationRunTest::closing_without_a_run_asks_nothing() {
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);
    window.show();
    QVERIFY(window.close());
    QVERIFY(!window.isVisible());

    // Nor after a run has ended.
    add(window, dialogs, {dir.filePath("gone.png")});
    dialogs.save_file_answers = {dir.filePath("out.mp4")};
    window.show();
    window.run()->generate_video();
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, RUN_TIMEOUT_MS);
    QVERIFY(window.run()->worker()->wait(RUN_TIMEOUT_MS));
    QVERIFY(window.close());
    QVERIFY(dialogs.questions.isEmpty());
}

void GenerationRunTest::closing_during_a_run_and_answering_no_keeps_it_going() {
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);
    add(window, dialogs, small_images(dir, 3));
    window.settings()->seconds()->setValue(15);
    dialogs.save_file_answers = {dir.filePath("long.mp4")};
    dialogs.question_answer = QMessageBox::No;
    window.show();
    window.run()->generate_video();
    QVERIFY(window.run()->worker()->isRunning());

    QVERIFY(!window.close());
    QCOMPARE(dialogs.questions, QStringList{"確認 | 動画生成中です。終了しますか？"});
    QVERIFY(window.isVisible());
    QVERIFY(window.run()->worker()->isRunning());
    // Reports still reach the window, and the run has not ended.
    QTRY_VERIFY_WITH_TIMEOUT(window.run()->progress_bar()->value() > 0 || !dialogs.messages.isEmpty(),
                             RUN_TIMEOUT_MS);
    QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.value(0).text));
    QVERIFY(window.run()->worker()->isRunning());
    // Leaving the test destroys the window, which cancels the run.
}

void GenerationRunTest::a_run_that_ends_closes_the_question() {
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);
    // The real question box, left unanswered: only the run's end may close it.
    window.dialogs().question = vistaloom::Dialogs::default_question;
    add(window, dialogs, small_images(dir, 2));
    window.settings()->seconds()->setValue(1);
    dialogs.save_file_answers = {dir.filePath("short.mp4")};
    window.show();
    window.run()->generate_video();
    QVERIFY(window.run()->worker()->isRunning());

    // Should the question outlive the run, it is closed here and the test fails.
    bool outlived = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, &window, [&] {
        outlived = true;
        if (QWidget* open = QApplication::activeModalWidget()) open->close();
    });
    watchdog.start(RUN_TIMEOUT_MS);
    const bool closed = window.close();  // returns once the question is gone

    QVERIFY(!outlived);
    QVERIFY(!closed);
    QVERIFY(window.isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].title, QStringLiteral("完了 🎉"));
    verify_idle(window);
}

void GenerationRunTest::closing_during_a_run_cancels_it_and_exits_cleanly() {
    QTemporaryDir dir;
    const QStringList images = small_images(dir, 4);

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {CLOSE_DURING_RUN, dir.path()});
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForFinished(RUN_TIMEOUT_MS));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const QString err = QString::fromUtf8(child.readAllStandardError());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit, qPrintable(err));
    QVERIFY2(child.exitCode() == 0, qPrintable(out + err));

    QVERIFY2(out.contains(QStringLiteral("closed at writing, visible=0")), qPrintable(out + err));
    QVERIFY2(out.contains(QStringLiteral("questions=1")), qPrintable(out));
    QVERIFY2(!out.contains(QStringLiteral("message:")), qPrintable(out));
    QVERIFY2(!err.contains(QStringLiteral("QThread")), qPrintable(err));
    // Neither the video nor any partial file is left behind.
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    QStringList expected;
    for (const QString& image : images) expected.append(QFileInfo(image).fileName());
    left.sort();
    expected.sort();
    QCOMPARE(left, expected);
}

namespace {

// The other side of closing_during_a_run_cancels_it_and_exits_cleanly: the
// program's own start-up with a run that the user closes once the file is
// being written. Prints what it saw for the test to check.
int close_during_run(int argc, char** argv) {
    QApplication app(argc, argv);
    const QDir dir(QString::fromLocal8Bit(argv[2]));
    MainWindow window;
    DialogScript dialogs(window);
    QStringList images;
    for (const QString& name : dir.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        images.append(dir.filePath(name));
    dialogs.open_files_answers.append(images);
    window.photo_list()->add_images();
    window.settings()->seconds()->setValue(15);
    dialogs.save_file_answers = {dir.filePath(QStringLiteral("out.mp4"))};
    dialogs.question_answer = QMessageBox::Yes;
    window.show();
    window.run()->generate_video();

    bool closed = false;
    QObject::connect(
        window.run()->worker(), &VideoWorker::progress_reported, &window,
        [&](const Progress& progress) {
            if (closed || (progress.phase != ProgressPhase::writing_starts &&
                           progress.phase != ProgressPhase::writing)) {
                return;
            }
            closed = true;
            window.close();
            std::printf("closed at writing, visible=%d\n", window.isVisible() ? 1 : 0);
        },
        Qt::QueuedConnection);
    // A run that ends before writing starts leaves nothing to close.
    const auto ended_early = [&] {
        if (closed) return;
        std::printf("run ended before writing\n");
        QApplication::exit(3);
    };
    QObject::connect(window.run()->worker(), &VideoWorker::finished, &window, ended_early);
    QObject::connect(window.run()->worker(), &VideoWorker::error, &window, ended_early);
    const int code = QApplication::exec();
    for (const auto& message : dialogs.messages)
        std::printf("message: %s\n", qPrintable(message.title));
    std::printf("questions=%d\n", static_cast<int>(dialogs.questions.size()));
    std::fflush(stdout);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == CLOSE_DURING_RUN)
        return close_during_run(argc, argv);
    QApplication app(argc, argv);
    GenerationRunTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "generation_run_test.moc"
