// SPDX-License-Identifier: GPL-2.0-or-later
// The project: saved and opened again as it was, every change undone and
// redone by the 編集 menu, unsaved changes asked about, the work brought
// back after a kill, and a bad file refused with its line.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QSpinBox>
#include <QStandardPaths>
#include <QUndoStack>
#include <QtTest>

#include <functional>

#include "inspector/caption_editor.h"
#include "window/main_window.h"
#include "panes/music_start_controls.h"
#include "plan_json.h"
#include "support/cli_run.h"
#include "support/dialog_script.h"
#include "support/test_images.h"
#include <vistaloom/project_file.h>
#include <vistaloom/slideshow_plan.h>

using vistaloom::MainWindow;
using vistaloom::PhotoListModel;
using vistaloom::Slideshow;
using vistaloom::test_support::DialogScript;
using vistaloom::test_support::write_image;

namespace {

constexpr int WAIT_MS = 10000;

QStringList three_photos(const QTemporaryDir& dir) {
    return {write_image(dir, "a.png", 64, 48, Qt::red), write_image(dir, "b.png", 64, 48, Qt::green),
            write_image(dir, "c.png", 64, 48, Qt::blue)};
}

void select_row(MainWindow& window, int row) {
    window.img_list->setCurrentIndex(window.photos->index(row));
}

void write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Changes every setting and slide the window has from its defaults.
void change_everything(MainWindow& window) {
    window.combo_canvas->setCurrentIndex(3);
    window.combo_interval->setCurrentIndex(4);
    window.combo_resize->setCurrentIndex(1);
    window.combo_framing->setCurrentIndex(1);
    window.spin_duration->setValue(7);
    window.chk_date_stamp->setChecked(true);
    window.chk_moving_photos->setChecked(false);
    window.combo_destination->setCurrentIndex(6);
    window.photos->setData(window.photos->index(0), true, PhotoListModel::KeepStillRole);
    window.dialogs.open_file = [](QWidget*, const QString&, const QString&, const QString&) {
        return QStringLiteral("/music/song.mp3");
    };
    window.add_audio();
    window.music_start->set_value({true, 0});
    window.chk_beat_sync->setChecked(true);
    window.chk_fit_music->setChecked(true);
    window.chk_clip_sound->setChecked(true);
    window._select_fade(QStringLiteral("both"));
    window.photos->set_seconds(1, 4.5);
    window.photos->setData(window.photos->index(2), QStringLiteral("海へ\n二行目"), PhotoListModel::CaptionRole);
    window.photos->set_cover(2);
}

}  // namespace

class ProjectTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void saved_and_opened_again_as_it_was();
    void the_command_line_renders_the_windows_plan();
    void every_change_is_undone_and_redone();
    void typing_a_caption_is_one_step();
    void rows_are_dragged_within_the_list();
    void unsaved_changes_are_asked_about();
    void the_work_comes_back_after_a_kill();
    void a_damaged_recovery_is_set_aside();
    void a_second_window_leaves_the_first_ones_recovery();
    void bad_projects_are_refused_with_their_line();
    void a_missing_photo_is_listed_and_found_again();
};

void ProjectTest::initTestCase() {
    // The recovery file and the recent list go to a test folder.
    QStandardPaths::setTestModeEnabled(true);
    // As the program names itself, so that the settings can be written.
    QCoreApplication::setOrganizationName(QStringLiteral("Vistaloom"));
}

void ProjectTest::init() {
    QSettings().clear();
    QDir folder = QFileInfo(MainWindow::recovery_path()).absoluteDir();
    for (const QString& name : folder.entryList({QStringLiteral("recovery*.vistaloom")})) folder.remove(name);
}

void ProjectTest::saved_and_opened_again_as_it_was() {
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);
    window.add_image_files(three_photos(dir));
    change_everything(window);
    window._record_change();
    QVERIFY(window.isWindowModified());
    QVERIFY(window.windowTitle().startsWith(QStringLiteral("無題[*] - Vistaloom v")));

    // Saved the first time under a name asked for.
    const QString path = dir.filePath("trip.vistaloom");
    dialogs.save_file_answers = {path};
    QVERIFY(window.save_project());
    QCOMPARE(dialogs.dialog_captions.last(), QStringLiteral("名前を付けて保存 | 無題.vistaloom"));
    QVERIFY(!window.isWindowModified());
    QVERIFY(window.windowTitle().startsWith(QStringLiteral("trip.vistaloom[*] - Vistaloom v")));
    QCOMPARE(window.recent_projects(), QStringList{path});
    // The photos beneath the project's folder are kept relative to it.
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    QVERIFY2(text.contains("\nb.png\t4.5\n"), text.constData());

    // What a new window opens is what was saved, seed and all; it is also
    // what the command line reads.
    MainWindow reopened;
    DialogScript reopened_dialogs(reopened);
    QVERIFY(reopened.open_project_file(path));
    QCOMPARE(reopened._slideshow(), window._slideshow());
    QCOMPARE(vistaloom::read_project_file(path.toStdString()).slideshow, window._slideshow());
    QCOMPARE(reopened.caption_edit->isEnabled(), false);
    QVERIFY(!reopened.isWindowModified());
    QVERIFY(!reopened.action_undo->isEnabled());
    QVERIFY(reopened_dialogs.messages.isEmpty());

    // Saved again without asking; a failed save leaves the file as it was.
    reopened.spin_duration->setValue(2);
    QVERIFY(reopened.save_project());
    QCOMPARE(reopened_dialogs.dialog_captions.size(), 0);
    reopened.photos->relink(0, dir.filePath("new\nline.png"));
    QVERIFY(!reopened.save_project());
    QCOMPARE(reopened_dialogs.messages.size(), 1);
    QVERIFY(reopened.isWindowModified());
    QCOMPARE(vistaloom::read_project_file(path.toStdString()).slideshow.seconds_per_slide, 2.0);
}

void ProjectTest::the_command_line_renders_the_windows_plan() {
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);
    window.add_image_files(three_photos(dir));
    window.spin_duration->setValue(1);
    window.combo_canvas->setCurrentIndex(2);
    window.combo_interval->setCurrentIndex(4);
    window.combo_resize->setCurrentIndex(1);
    window.chk_date_stamp->setChecked(true);
    window.photos->set_cover(1);
    window.photos->setData(window.photos->index(0), QStringLiteral("一行目\n二行目"), PhotoListModel::CaptionRole);
    dialogs.save_file_answers = {dir.filePath("trip.vistaloom")};
    QVERIFY(window.save_project());

    const QString plan_file = dir.filePath("plan.json");
    const auto outcome = vistaloom::test_support::run_cli(
        {"render", "--quiet", "--plan", plan_file.toStdString(), "-o", dir.filePath("out.mp4").toStdString(),
         "--story", dir.filePath("trip.vistaloom").toStdString()});
    QVERIFY2(outcome.code == 0, outcome.err.c_str());
    QFile written(plan_file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll().toStdString(),
             vistaloom::cli::plan_json(vistaloom::plan(window._slideshow()).choices()) + "\n");
}

void ProjectTest::every_change_is_undone_and_redone() {
    QTemporaryDir dir;
    const QStringList photos = three_photos(dir);
    const QString extra = write_image(dir, "d.png", 64, 48, Qt::yellow);
    struct Case {
        const char* name;  // the step as the menu names it
        std::function<void(MainWindow&)> change;
    };
    const std::vector<Case> cases = {
        {"追加", [&](MainWindow& w) { w.add_image_files({extra}); }},
        {"削除", [](MainWindow& w) {
             select_row(w, 0);
             w.img_list->selectionModel()->select(w.photos->index(2), QItemSelectionModel::Select);
             w.remove_image();
         }},
        {"全クリア", [](MainWindow& w) { w.clear_images(); }},
        {"移動", [](MainWindow& w) {
             select_row(w, 0);
             w.move_down();
         }},
        // As the list moves dragged rows: one moveRow for each, one step.
        {"移動", [](MainWindow& w) {
             w.photos->moveRow({}, 0, {}, 3);
             w.photos->moveRow({}, 0, {}, 3);
         }},
        {"カバーに設定", [](MainWindow& w) {
             select_row(w, 1);
             w.set_cover_image();
         }},
        {"画像の秒数", [](MainWindow& w) {
             select_row(w, 1);
             w.img_list->selectionModel()->select(w.photos->index(2), QItemSelectionModel::Select);
             w.spin_photo_seconds->setValue(9);
             w.set_photo_seconds();
         }},
        {"キャプション", [](MainWindow& w) {
             select_row(w, 1);
             w.caption_edit->setPlainText(QStringLiteral("こんにちは"));
         }},
        {"音楽", [](MainWindow& w) {
             w.dialogs.open_file = [](QWidget*, const QString&, const QString&, const QString&) {
                 return QStringLiteral("/music/song.mp3");
             };
             w.add_audio();
         }},
        {"音楽フェード", [](MainWindow& w) { w._select_fade(QStringLiteral("out")); }},
        {"1枚の滞在時間", [](MainWindow& w) { w.spin_duration->setValue(5); }},
        {"トランジション", [](MainWindow& w) { w.combo_interval->setCurrentIndex(2); }},
        {"リサイズ", [](MainWindow& w) { w.combo_resize->setCurrentIndex(1); }},
        {"構図", [](MainWindow& w) { w.combo_framing->setCurrentIndex(1); }},
        {"画面比率", [](MainWindow& w) { w.combo_canvas->setCurrentIndex(2); }},
        {"撮影日を表示", [](MainWindow& w) { w.chk_date_stamp->setChecked(true); }},
        {"動く写真を再生", [](MainWindow& w) { w.chk_moving_photos->setChecked(false); }},
        {"書き出し先", [](MainWindow& w) { w.combo_destination->setCurrentIndex(2); }},
        {"動く写真を再生", [](MainWindow& w) {
             w.photos->setData(w.photos->index(1), true, PhotoListModel::KeepStillRole);
         }},
    };
    for (const Case& c : cases) {
        MainWindow window;
        DialogScript dialogs(window);
        window.add_image_files(photos);
        window._record_change();
        const Slideshow before = window._slideshow();
        const int steps = window.undo_stack->count();
        c.change(window);
        // The change becomes its step once the window is back from it.
        QCoreApplication::processEvents();
        const Slideshow after = window._slideshow();
        QVERIFY2(after != before, c.name);
        QCOMPARE(window.undo_stack->count(), steps + 1);
        QCOMPARE(window.action_undo->text(), QStringLiteral("元に戻す: ") + QString::fromUtf8(c.name));

        window.action_undo->trigger();
        QVERIFY2(window._slideshow() == before, c.name);
        QCOMPARE(window.action_redo->text(), QStringLiteral("やり直す: ") + QString::fromUtf8(c.name));
        // Undoing is no new step.
        QCoreApplication::processEvents();
        QCOMPARE(window.undo_stack->count(), steps + 1);
        window.action_redo->trigger();
        QVERIFY2(window._slideshow() == after, c.name);
    }
}

void ProjectTest::typing_a_caption_is_one_step() {
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);
    window.add_image_files(three_photos(dir));
    window._record_change();
    const int steps = window.undo_stack->count();
    window.show();
    select_row(window, 1);
    window.caption_edit->setFocus();
    for (const QChar c : QStringLiteral("hello")) {
        QTest::keyClick(window.caption_edit, c.toLatin1());
        QCoreApplication::processEvents();
    }
    QCOMPARE(window.photos->index(1).data(PhotoListModel::CaptionRole).toString(), QStringLiteral("hello"));
    QCOMPARE(window.undo_stack->count(), steps + 1);
    // Another photo's caption is a step of its own.
    select_row(window, 2);
    QTest::keyClick(window.caption_edit, 'x');
    QCoreApplication::processEvents();
    QCOMPARE(window.undo_stack->count(), steps + 2);

    // Ctrl+Z in the field is the window's undo: the typing goes as one step.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.caption_edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.photos->index(2).data(PhotoListModel::CaptionRole).toString(), QString());
    QCOMPARE(window.photos->index(1).data(PhotoListModel::CaptionRole).toString(), QStringLiteral("hello"));
    window.action_undo->trigger();
    QCOMPARE(window.photos->index(1).data(PhotoListModel::CaptionRole).toString(), QString());
    QCOMPARE(window.photos->index(2).data(PhotoListModel::CaptionRole).toString(), QString());
    // The field shows the caption of its photo as it is now.
    QCOMPARE(window.caption_edit->toPlainText(), QString());
}

void ProjectTest::rows_are_dragged_within_the_list() {
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);
    window.add_image_files(three_photos(dir));
    // The list moves dragged rows by the model's moveRows, between rows only.
    QCOMPARE(window.img_list->dragDropMode(), QAbstractItemView::InternalMove);
    QCOMPARE(window.img_list->defaultDropAction(), Qt::MoveAction);
    QVERIFY(window.photos->flags(window.photos->index(0)).testFlag(Qt::ItemIsDragEnabled));
    QVERIFY(!window.photos->flags(window.photos->index(0)).testFlag(Qt::ItemIsDropEnabled));
    QVERIFY(window.photos->flags({}).testFlag(Qt::ItemIsDropEnabled));
    QCOMPARE(window.photos->supportedDropActions(), Qt::DropActions(Qt::MoveAction));
}

void ProjectTest::unsaved_changes_are_asked_about() {
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);
    window.show();
    // Nothing changed: nothing asked.
    QVERIFY(window.close());
    QVERIFY(dialogs.choices.isEmpty());

    window.show();
    window.add_image_files(three_photos(dir));
    dialogs.choice_answer = QMessageBox::Cancel;
    QVERIFY(!window.close());
    QCOMPARE(dialogs.choices, QStringList{QStringLiteral("確認 | 変更を保存しますか？ | 保存/保存しない/キャンセル")});
    window.new_project();
    QCOMPARE(window.photos->rowCount(), 3);

    // "保存" asks for the name, and closes once saved.
    dialogs.choice_answer = QMessageBox::Save;
    dialogs.save_file_answers = {dir.filePath("kept.vistaloom")};
    QVERIFY(window.close());
    QVERIFY(QFile::exists(dir.filePath("kept.vistaloom")));

    // "保存しない" on 新規: an empty list, nothing to undo, nothing written.
    window.show();
    window.spin_duration->setValue(9);
    dialogs.choice_answer = QMessageBox::Discard;
    window.new_project();
    QCOMPARE(window.photos->rowCount(), 0);
    QCOMPARE(window.spin_duration->value(), 3);
    QVERIFY(!window.isWindowModified());
    QVERIFY(window.project_path.isEmpty());
    QCOMPARE(vistaloom::read_project_file(dir.filePath("kept.vistaloom").toStdString()).slideshow.seconds_per_slide, 3.0);
}

void ProjectTest::the_work_comes_back_after_a_kill() {
    QTemporaryDir dir;
    const QString path = dir.filePath("trip.vistaloom");
    Slideshow left;
    {
        auto window = std::make_unique<MainWindow>();
        DialogScript dialogs(*window);
        window->add_image_files(three_photos(dir));
        dialogs.save_file_answers = {path};
        QVERIFY(window->save_project());
        change_everything(*window);
        // Kept within moments of the change, before any exit.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(MainWindow::recovery_path()), 5000);
        left = window->_slideshow();
        // Killed: the window goes without closing.
    }
    MainWindow window;
    DialogScript dialogs(window);
    dialogs.choice_answer = QMessageBox::Yes;
    QVERIFY(window.offer_recovery());
    QCOMPARE(dialogs.choices, QStringList{QStringLiteral("復元 | 前回の作業が保存されていません。復元しますか？ | 復元/破棄")});
    QCOMPARE(window._slideshow(), left);
    QCOMPARE(window.project_path, path);
    // Brought back, not saved.
    QVERIFY(window.isWindowModified());
    QVERIFY(window.windowTitle().startsWith(QStringLiteral("trip.vistaloom[*]")));

    // A clean exit removes it; the next start offers nothing.
    dialogs.choice_answer = QMessageBox::Discard;
    window.show();
    QVERIFY(window.close());
    QVERIFY(!QFile::exists(MainWindow::recovery_path()));
    MainWindow next;
    DialogScript next_dialogs(next);
    QVERIFY(!next.offer_recovery());
    QVERIFY(next_dialogs.choices.isEmpty());
}

void ProjectTest::a_damaged_recovery_is_set_aside() {
    QDir().mkpath(QFileInfo(MainWindow::recovery_path()).absolutePath());
    write_file(MainWindow::recovery_path(), "#@ recovery-of \na.png\t99\n");
    MainWindow window;
    DialogScript dialogs(window);
    QVERIFY(!window.offer_recovery());
    QVERIFY(dialogs.choices.isEmpty());
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY2(dialogs.messages[0].text.contains(QStringLiteral("1行目: 秒数は1〜15の数字にしてください（「99」）")),
             qPrintable(dialogs.messages[0].text));
    QVERIFY(!QFile::exists(MainWindow::recovery_path()));
    const QStringList aside = QFileInfo(MainWindow::recovery_path())
                                  .absoluteDir()
                                  .entryList({QStringLiteral("recovery-damaged-*.vistaloom")});
    QCOMPARE(aside.size(), 1);
    QCOMPARE(window.photos->rowCount(), 0);
}

void ProjectTest::a_second_window_leaves_the_first_ones_recovery() {
    QTemporaryDir dir;
    MainWindow first;
    DialogScript first_dialogs(first);
    first.add_image_files(three_photos(dir));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(MainWindow::recovery_path()), 5000);
    // As a second program started meanwhile: the work it finds is not its
    // own to offer, nor to remove when it closes.
    {
        MainWindow second;
        DialogScript dialogs(second);
        QVERIFY(!second.offer_recovery());
        QVERIFY(dialogs.choices.isEmpty());
        second.show();
        QVERIFY(second.close());
    }
    QVERIFY(QFile::exists(MainWindow::recovery_path()));
}

void ProjectTest::bad_projects_are_refused_with_their_line() {
    QTemporaryDir dir;
    QByteArray fifty_one;
    for (int i = 0; i < 51; ++i) fifty_one += "p" + QByteArray::number(i) + ".png\n";
    const struct {
        QByteArray text;
        QString said;
    } cases[] = {
        {"a.png\n\xFF\xFE.png\n", QStringLiteral("2行目: UTF-8 の文字ではありません。")},
        {"#@ aspect 9:16\na.png\t3\tx\ty\n", QStringLiteral("2行目: 項目が多すぎます")},
        {fifty_one, QStringLiteral("51行目: 画像が50枚を超えています。")},
        {"#@ resize stretch\n", QStringLiteral("1行目: 設定「resize stretch」は使えない値です。")},
    };
    MainWindow window;
    DialogScript dialogs(window);
    window.add_image_files(three_photos(dir));
    const Slideshow before = window._slideshow();
    for (const auto& c : cases) {
        const QString path = dir.filePath("bad.vistaloom");
        write_file(path, c.text);
        dialogs.messages.clear();
        QVERIFY(!window.open_project_file(path));
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY2(dialogs.messages[0].text.contains(c.said), qPrintable(dialogs.messages[0].text));
        QVERIFY(dialogs.messages[0].text.startsWith(QStringLiteral("bad.vistaloom を開けませんでした。")));
        QCOMPARE(window._slideshow(), before);
    }
    // An unknown setting is no reason to refuse: it is skipped and told.
    write_file(dir.filePath("new.vistaloom"), "#@ sparkle lots\na.png\n");
    QVERIFY(window.open_project_file(dir.filePath("new.vistaloom")));
    QVERIFY2(window.status_label->text().contains(QStringLiteral("1行目「sparkle」")),
             qPrintable(window.status_label->text()));
}

void ProjectTest::a_missing_photo_is_listed_and_found_again() {
    QTemporaryDir dir;
    const QString found = write_image(dir, "found.png", 64, 48, Qt::red);
    write_file(dir.filePath("p.vistaloom"), "gone.png\t4\tまだある\n");
    MainWindow window;
    DialogScript dialogs(window);
    QVERIFY(window.open_project_file(dir.filePath("p.vistaloom")));
    QCOMPARE(window.photos->rowCount(), 1);
    const QModelIndex row = window.photos->index(0);
    QTRY_COMPARE_WITH_TIMEOUT(row.data(PhotoListModel::StateRole).toInt(),
                              static_cast<int>(PhotoListModel::State::unreadable), WAIT_MS);

    dialogs.open_file_answers = {found};
    window.find_file(0);
    QCOMPARE(dialogs.dialog_captions.last(), QStringLiteral("ファイルを探す"));
    QCOMPARE(window.photos->path(0), found);
    QTRY_COMPARE_WITH_TIMEOUT(row.data(PhotoListModel::StateRole).toInt(),
                              static_cast<int>(PhotoListModel::State::ready), WAIT_MS);
    // Its seconds and caption stay; the change is a step.
    QCOMPARE(window._slideshow().slides[0].caption, std::string("まだある"));
    QCoreApplication::processEvents();
    QCOMPARE(window.action_undo->text(), QStringLiteral("元に戻す: ファイルを探す"));
    QVERIFY(window.isWindowModified());
}

QTEST_MAIN(ProjectTest)
#include "project_test.moc"
