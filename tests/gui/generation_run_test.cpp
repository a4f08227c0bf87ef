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
#include <QtTest>

#include "app_constants.h"
#include "failure_text.h"
#include "generation_settings.h"
#include <vistaloom/cover_order.h>
#include "main_window.h"
#include "support/dialog_script.h"
#include "support/video_probe.h"
#include "support/test_images.h"

using vistaloom::MainWindow;
using vistaloom::VideoWorker;
using vistaloom::test_support::DialogScript;
using vistaloom::test_support::probe_video;
using vistaloom::test_support::write_image;

namespace {

constexpr int RUN_TIMEOUT_MS = 120000;
const QString CLOSE_DURING_RUN = QStringLiteral("--close-during-run");
const QString GREEN_BUTTON = QStringLiteral(
    "background-color: #4CAF50; color: white; font-weight: bold; font-size: 14px; "
    "border-radius: 6px;");
const QString ORANGE_BUTTON = QStringLiteral(
    "background-color: #E65100; color: white; font-weight: bold; font-size: 14px; "
    "border-radius: 6px;");

void add(MainWindow& window, DialogScript& dialogs, const QStringList& paths) {
    dialogs.open_files_answers.append(paths);
    window.add_images();
}

void verify_idle(const MainWindow& window) {
    QVERIFY(window.btn_generate->isEnabled());
    QVERIFY(window.btn_preview->isEnabled());
    QCOMPARE(window.btn_generate->text(), QStringLiteral("▶  動画を生成 (MP4)"));
    QCOMPARE(window.btn_generate->styleSheet(), GREEN_BUTTON);
    QVERIFY(window.progress_bar->isHidden());
    QCOMPARE(window.progress_bar->styleSheet(), vistaloom::STYLE_PROGRESS_NORMAL);
    QVERIFY(window.status_label->text().isEmpty());
    QVERIFY(!window._writing);
}

QStringList small_images(const QTemporaryDir& dir, int count) {
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(write_image(dir, QStringLiteral("image%1.png").arg(i), 64, 96,
                                 QColor::fromHsv(i * 50 % 360, 200, 200)));
    return paths;
}

}  // namespace

class GenerationRunTest : public QObject {
    Q_OBJECT
private slots:
    void checks_before_a_run_data();
    void checks_before_a_run();
    void existing_output_file_is_left_untouched_by_the_check();
    void control_mappings_data();
    void control_mappings();
    void cover_goes_first_in_the_workers_own_copy_data();
    void cover_goes_first_in_the_workers_own_copy();
    void worker_gets_the_window_settings();
    void writing_look_applies_once_from_55();
    void completion_resets_before_the_result_box();
    void failure_resets_keeps_every_choice_and_allows_a_new_run();
    void real_run_writes_a_playable_mp4();
    void closing_without_a_run_asks_nothing();
    void closing_during_a_run_and_answering_no_keeps_it_going();
    void closing_during_a_run_cancels_it_and_exits_cleanly();
};

void GenerationRunTest::checks_before_a_run_data() {
    QTest::addColumn<bool>("with_images");
    QTest::addColumn<QString>("save_answer");  // {dir} is the temporary folder
    QTest::addColumn<QString>("title");        // empty: no message
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("output");       // empty: no run starts

    QTest::newRow("no images: warning and no save dialog")
        << false << "{dir}/out.mp4" << "エラー" << "画像を1枚以上選択してください。" << "";
    QTest::newRow("save dialog cancelled") << true << "" << "" << "" << "";
    QTest::newRow("folder that does not exist")
        << true << "{dir}/nowhere/out.mp4" << "保存先エラー"
        << "指定フォルダへの書き込み権限がありません。\n\n保存先: {dir}/nowhere\n\n"
           "デスクトップやドキュメントフォルダなど\n書き込み可能な場所を指定してください。"
        << "";
    QTest::newRow("a folder stands at the path")
        << true << "{dir}/taken.mp4" << "ファイルアクセスエラー" << "*taken.mp4*" << "";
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
    const QString previous_folder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const auto restore_folder = qScopeGuard([&] { QDir::setCurrent(previous_folder); });

    MainWindow window;
    DialogScript dialogs(window);
    // Images that do not exist: a run that starts fails at once.
    if (with_images) add(window, dialogs, {dir.filePath("gone.png")});
    dialogs.dialog_captions.clear();
    dialogs.dialog_filters.clear();
    dialogs.save_file_answers = {save_answer.replace("{dir}", dir.path())};

    window.generate_video();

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
        if (text.startsWith('*'))
            QVERIFY(dialogs.messages[0].text.contains(text.mid(1, text.size() - 2)));
        else
            QCOMPARE(dialogs.messages[0].text, text);
    }
    if (output.isEmpty()) {
        QVERIFY(!window.worker);
        verify_idle(window);
    } else {
        QVERIFY(window.worker);
        QCOMPARE(window.worker->output, output.replace("{dir}", dir.path()));
        QVERIFY(!window.btn_generate->isEnabled());
        // Let the doomed run end before the folder goes.
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, RUN_TIMEOUT_MS);
    }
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
    window.generate_video();
    QVERIFY(window.worker);  // the check passed and the run started
    QCOMPARE(window.worker->output, existing);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, RUN_TIMEOUT_MS);
    QCOMPARE(dialogs.messages[0].title, QStringLiteral("エラーが発生しました"));

    QFile file(existing);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("original bytes"));
    QCOMPARE(QFileInfo(existing).lastModified(), modified);
}

void GenerationRunTest::control_mappings_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("mode");

    QTest::newRow("full auto") << "フルオート (全切替)" << 0 << "fill";
    QTest::newRow("every image") << "1枚ごと" << 1 << "fill";
    QTest::newRow("every third") << "3枚ごと" << 3 << "fill";
    QTest::newRow("every fifth") << "5枚ごと" << 5 << "fill";
    QTest::newRow("none") << "なし" << 999 << "fill";
    QTest::newRow("unknown text") << "2枚ごと" << 0 << "fill";
    QTest::newRow("fit item") << "画面に収める (ぼかし背景)" << 0 << "fit";
    QTest::newRow("fill item") << "画面いっぱいに拡大" << 0 << "fill";
    QTest::newRow("fit is found anywhere in the text") << "収める" << 0 << "fit";
}

void GenerationRunTest::control_mappings() {
    QFETCH(QString, text);
    QFETCH(int, interval);
    QFETCH(QString, mode);
    QCOMPARE(vistaloom::transition_interval_for(text), interval);
    QCOMPARE(vistaloom::resize_mode_for(text), mode);
}

void GenerationRunTest::cover_goes_first_in_the_workers_own_copy_data() {
    QTest::addColumn<int>("cover");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("cover 3") << 3 << QStringList{"3", "0", "1", "2", "4"};
    QTest::newRow("cover 0") << 0 << QStringList{"0", "1", "2", "3", "4"};
    QTest::newRow("cover on the last row") << 4 << QStringList{"4", "0", "1", "2", "3"};
    QTest::newRow("cover past the end") << 5 << QStringList{"0", "1", "2", "3", "4"};
}

void GenerationRunTest::cover_goes_first_in_the_workers_own_copy() {
    QFETCH(int, cover);
    QFETCH(QStringList, order);
    const QStringList images = {"0", "1", "2", "3", "4"};
    QCOMPARE(vistaloom::cover_first(images, cover), order);
}

void GenerationRunTest::worker_gets_the_window_settings() {
    QTemporaryDir dir;
    QStringList images;
    for (int i = 0; i < 5; ++i) images.append(dir.filePath(QStringLiteral("gone%1.png").arg(i)));

    MainWindow window;
    DialogScript dialogs(window);
    add(window, dialogs, images);
    window.img_list->item(3)->setSelected(true);
    window.set_cover_image();
    dialogs.open_file_answers = {"/music/song.m4a"};
    window.add_audio();
    window.btn_fade_both->click();
    window.chk_beat_sync->setChecked(true);
    window.chk_fit_music->setChecked(true);
    window.spin_duration->setValue(7);
    window.combo_interval->setCurrentText(QStringLiteral("なし"));
    window.combo_resize->setCurrentText(QStringLiteral("画面いっぱいに拡大"));
    window.combo_framing->setCurrentText(QStringLiteral("顔を優先"));
    dialogs.save_file_answers = {dir.filePath("out.mp4")};

    window.generate_video();
    QVERIFY(window.worker);
    const VideoWorker& worker = *window.worker;
    QCOMPARE(worker.images, (QStringList{images[3], images[0], images[1], images[2], images[4]}));
    QCOMPARE(worker.audio, QStringLiteral("/music/song.m4a"));
    QCOMPARE(worker.output, dir.filePath("out.mp4"));
    QCOMPARE(worker.duration, 7);
    QCOMPARE(worker.interval, 999);
    QCOMPARE(worker.mode, QStringLiteral("fill"));
    QCOMPARE(worker.fade_audio, QStringLiteral("both"));
    QVERIFY(worker.beat_sync);
    QVERIFY(worker.fit_music);
    QVERIFY(worker.framing == vistaloom::Framing::faces);
    QCOMPARE(worker.engine, window.engine);
    // The window's own list keeps its order.
    QCOMPARE(window.image_files, images);

    // Running look, before any report arrives.
    QVERIFY(!window.btn_generate->isEnabled());
    QVERIFY(!window.btn_preview->isEnabled());
    QVERIFY(window.progress_bar->isVisibleTo(&window));
    QCOMPARE(window.progress_bar->value(), 0);
    QCOMPARE(window.status_label->text(), QStringLiteral("開始しています..."));
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, RUN_TIMEOUT_MS);

    // A run with the interval of every image.
    window.combo_interval->setCurrentText(QStringLiteral("1枚ごと"));
    dialogs.save_file_answers = {dir.filePath("out.mp4")};
    window.combo_framing->setCurrentText(QStringLiteral("中央"));
    window.generate_video();
    QCOMPARE(window.worker->interval, 1);
    QVERIFY(window.worker->framing == vistaloom::Framing::center);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 2, RUN_TIMEOUT_MS);

    // Without music the ticked boxes ask for nothing.
    window.remove_audio();
    dialogs.save_file_answers = {dir.filePath("out.mp4")};
    window.generate_video();
    QVERIFY(window.worker->audio.isEmpty());
    QVERIFY(!window.worker->beat_sync);
    QVERIFY(!window.worker->fit_music);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 3, RUN_TIMEOUT_MS);
}

void GenerationRunTest::writing_look_applies_once_from_55() {
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);

    window.on_progress(54, QStringLiteral("動画クリップを構築中..."));
    QCOMPARE(window.progress_bar->value(), 54);
    QCOMPARE(window.status_label->text(), QStringLiteral("動画クリップを構築中..."));
    QVERIFY(!window._writing);
    QCOMPARE(window.progress_bar->styleSheet(), vistaloom::STYLE_PROGRESS_NORMAL);
    QCOMPARE(window.btn_generate->styleSheet(), GREEN_BUTTON);

    window.on_progress(55, QStringLiteral("MP4書き出し中 (しばらくお待ちください)..."));
    QVERIFY(window._writing);
    QCOMPARE(window.progress_bar->styleSheet(), vistaloom::STYLE_PROGRESS_WRITING);
    QCOMPARE(window.btn_generate->styleSheet(), ORANGE_BUTTON);
    QCOMPARE(window.btn_generate->text(), QStringLiteral("⏳  書き出し中..."));

    // Applied once: later reports, 100 included, leave the look alone.
    window.btn_generate->setStyleSheet(QStringLiteral("marker"));
    window.progress_bar->setStyleSheet(QStringLiteral("marker"));
    window.on_progress(80, QStringLiteral("MP4書き出し中... 80%"));
    window.on_progress(100, QStringLiteral("完了！"));
    QCOMPARE(window.btn_generate->styleSheet(), QStringLiteral("marker"));
    QCOMPARE(window.progress_bar->styleSheet(), QStringLiteral("marker"));
    QCOMPARE(window.progress_bar->value(), 100);

    // The next run starts green.
    add(window, dialogs, {dir.filePath("gone.png")});
    dialogs.save_file_answers = {dir.filePath("out.mp4")};
    window.generate_video();
    QVERIFY(!window._writing);
    QCOMPARE(window.progress_bar->styleSheet(), vistaloom::STYLE_PROGRESS_NORMAL);
    QCOMPARE(window.progress_bar->value(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, RUN_TIMEOUT_MS);
}

void GenerationRunTest::completion_resets_before_the_result_box() {
    MainWindow window;
    DialogScript dialogs(window);
    window.btn_generate->setEnabled(false);
    window.btn_preview->setEnabled(false);
    window.progress_bar->show();
    window.on_progress(70, QStringLiteral("MP4書き出し中... 70%"));

    bool idle_when_shown = false;
    dialogs.on_message = [&](const auto&) {
        idle_when_shown = window.btn_generate->isEnabled() && window.btn_preview->isEnabled() &&
                          window.progress_bar->isHidden() && window.status_label->text().isEmpty() &&
                          !window._writing;
    };
    window.on_finished(QStringLiteral("/videos/out.mp4"));
    QVERIFY(idle_when_shown);
    verify_idle(window);
    QCOMPARE(window.progress_bar->value(), 70);  // the next run sets it to 0
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].icon, QMessageBox::Information);
    QCOMPARE(dialogs.messages[0].title, QStringLiteral("完了 🎉"));
    QCOMPARE(dialogs.messages[0].text,
             QStringLiteral("動画が完成しました！\n\n保存先:\n/videos/out.mp4"));

    idle_when_shown = false;
    window.on_progress(60, QStringLiteral("MP4書き出し中... 60%"));
    window.on_error(QStringLiteral("broken\n\ntrace"));
    QVERIFY(idle_when_shown);
    verify_idle(window);
    QCOMPARE(dialogs.messages[1].icon, QMessageBox::Critical);
    QCOMPARE(dialogs.messages[1].title, QStringLiteral("エラーが発生しました"));
    QCOMPARE(dialogs.messages[1].text, QStringLiteral("broken\n\ntrace"));
}

void GenerationRunTest::failure_resets_keeps_every_choice_and_allows_a_new_run() {
    QTemporaryDir dir;
    QStringList images = small_images(dir, 2);
    images.insert(1, dir.filePath("missing.png"));

    MainWindow window;
    DialogScript dialogs(window);
    add(window, dialogs, images);
    window.img_list->item(2)->setSelected(true);
    window.set_cover_image();
    dialogs.open_file_answers = {dir.filePath("song.mp3")};
    window.add_audio();
    window.btn_fade_in->click();
    window.spin_duration->setValue(2);
    window.combo_interval->setCurrentIndex(2);
    window.combo_resize->setCurrentIndex(1);
    const QStringList rows_before = [&] {
        QStringList rows;
        for (int i = 0; i < window.img_list->count(); ++i) rows.append(window.img_list->item(i)->text());
        return rows;
    }();
    const QString count_before = window.img_count_label->text();

    dialogs.save_file_answers = {dir.filePath("out.mp4"), dir.filePath("again.mp4")};
    window.generate_video();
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
    QCOMPARE(window.image_files, images);
    QCOMPARE(window.cover_index, 2);
    QCOMPARE(window.audio_file, dir.filePath("song.mp3"));
    QCOMPARE(window._fade_mode, QStringLiteral("in"));
    QCOMPARE(window.spin_duration->value(), 2);
    QCOMPARE(window.combo_interval->currentIndex(), 2);
    QCOMPARE(window.combo_resize->currentIndex(), 1);
    QCOMPARE(window.img_count_label->text(), count_before);
    for (int i = 0; i < window.img_list->count(); ++i)
        QCOMPARE(window.img_list->item(i)->text(), rows_before[i]);

    // A new run starts at once.
    window.generate_video();
    QCOMPARE(window.worker->output, dir.filePath("again.mp4"));
    QVERIFY(!window.btn_generate->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 2, RUN_TIMEOUT_MS);
}

void GenerationRunTest::real_run_writes_a_playable_mp4() {
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);
    add(window, dialogs, small_images(dir, 2));
    window.spin_duration->setValue(1);
    window.combo_interval->setCurrentText(QStringLiteral("なし"));
    dialogs.save_file_answers = {dir.filePath("clip.mp4")};

    window.btn_generate->click();
    QVERIFY(window.worker);
    QSignalSpy reports(window.worker.get(), qOverload<int, const QString&>(&VideoWorker::progress));
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, RUN_TIMEOUT_MS);

    const QString output = dir.filePath("clip.mp4");
    QCOMPARE(dialogs.messages[0].title, QStringLiteral("完了 🎉"));
    QCOMPARE(dialogs.messages[0].text, QStringLiteral("動画が完成しました！\n\n保存先:\n") + output);
    verify_idle(window);
    QVERIFY(!reports.isEmpty());
    QCOMPARE(reports.last().at(0).toInt(), 100);

    const auto facts = probe_video(output.toStdString());
    QVERIFY(QString::fromStdString(facts.container).contains(QStringLiteral("mp4")));
    QCOMPARE(facts.video_codec, std::string("h264"));
    QCOMPARE(facts.width, 1080);
    QCOMPARE(facts.height, 1920);
    QCOMPARE(facts.frame_rate, 24.0);
    QVERIFY2(std::abs(facts.video_seconds - 2.0) < 0.1,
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
    window.generate_video();
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, RUN_TIMEOUT_MS);
    QVERIFY(window.worker->wait(RUN_TIMEOUT_MS));
    QVERIFY(window.close());
    QVERIFY(dialogs.questions.isEmpty());
}

void GenerationRunTest::closing_during_a_run_and_answering_no_keeps_it_going() {
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);
    add(window, dialogs, small_images(dir, 3));
    window.spin_duration->setValue(15);
    dialogs.save_file_answers = {dir.filePath("long.mp4")};
    dialogs.question_answer = QMessageBox::No;
    window.show();
    window.generate_video();
    QVERIFY(window.worker->isRunning());

    QVERIFY(!window.close());
    QCOMPARE(dialogs.questions, QStringList{"確認 | 動画生成中です。終了しますか？"});
    QVERIFY(window.isVisible());
    QVERIFY(window.worker->isRunning());
    // Reports still reach the window, and the run has not ended.
    QTRY_VERIFY_WITH_TIMEOUT(window.progress_bar->value() > 0 || !dialogs.messages.isEmpty(),
                             RUN_TIMEOUT_MS);
    QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.value(0).text));
    QVERIFY(window.worker->isRunning());
    // Leaving the test destroys the window, which cancels the run.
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
    window.add_images();
    window.spin_duration->setValue(15);
    dialogs.save_file_answers = {dir.filePath(QStringLiteral("out.mp4"))};
    dialogs.question_answer = QMessageBox::Yes;
    window.show();
    window.generate_video();

    bool closed = false;
    QObject::connect(
        window.worker.get(), qOverload<int, const QString&>(&VideoWorker::progress), &window,
        [&](int percent, const QString&) {
            if (closed || percent < 55) return;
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
    QObject::connect(window.worker.get(), &VideoWorker::finished, &window, ended_early);
    QObject::connect(window.worker.get(), &VideoWorker::error, &window, ended_early);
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
