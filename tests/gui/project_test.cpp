// SPDX-License-Identifier: GPL-2.0-or-later
// The project: saved and opened again as it was, every change undone and
// redone by the 編集 menu, unsaved changes asked about, the work brought
// back after a kill, and a bad file refused with its line.
#include <QAction>
#include <QPushButton>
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
#include "support/window_steps.h"
#include "panes/music_start_controls.h"
#include "plan_json.h"
#include "support/cli_run.h"
#include "support/clip_files.h"
#include "support/dialog_script.h"
#include "support/test_images.h"
#include <vistaloom/project_file.h>
#include <vistaloom/slideshow_plan.h>

using vistaloom::MainWindow;
using vistaloom::PhotoListModel;
using vistaloom::Slideshow;
using vistaloom::test_support::DialogScript;
using vistaloom::test_support::write_image;
using namespace vistaloom::test_support;

namespace {

// An upper limit, not a delay: the QTRY macros that take it keep running the event loop and go on
// as soon as the value matches, so a large number costs time only when a test fails.
constexpr int WAIT_MS = 10000;
// The recovery file is written two seconds after a change; a loaded
// sanitizer build may keep the event loop from it for a good while more.
constexpr int RECOVERY_WAIT_MS = 30000;

// The colours and the order matter to callers: a.png, b.png and c.png land on rows 0, 1 and 2, and
// tests name them by those row numbers. The files live as long as `dir`, so the folder has to
// outlive each window that lists them.
QStringList three_photos(const QTemporaryDir& dir) {
    return {write_image(dir, "a.png", 64, 48, Qt::red), write_image(dir, "b.png", 64, 48, Qt::green),
            write_image(dir, "c.png", 64, 48, Qt::blue)};
}

// Compares lists by file name alone, since the temporary folder in front of each name differs from
// run to run.
QStringList base_names(const QStringList& paths) {
    QStringList names;
    for (const QString& path : paths) names.append(QFileInfo(path).fileName());
    return names;
}

// Replaces whatever the file held, as WriteOnly truncates it. The bytes reach the disk when `file`
// is destroyed on return, so a caller can have the window read the path right away. A failed
// QVERIFY returns from this helper only; the calling test runs on with its failure recorded.
void write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Changes every setting and slide the window has from its defaults.
void change_everything(MainWindow& window) {
    // Expects at least three slides, since rows 0, 1 and 2 are edited below. A value picked here
    // has to differ from the default: one that equals it would survive a save that never wrote it,
    // and the comparisons after opening would still pass.
    window.settings()->canvas()->setCurrentIndex(3);
    window.settings()->interval()->setCurrentIndex(4);
    window.settings()->resize()->setCurrentIndex(1);
    window.settings()->framing()->setCurrentIndex(1);
    window.settings()->seconds()->setValue(7);
    window.settings()->date_stamp()->setChecked(true);
    window.settings()->moving_photos()->setChecked(false);
    window.settings()->destination()->setCurrentIndex(6);
    // Slide 0 takes the still flag, slide 1 the seconds, and slide 2 the caption and the cover.
    // Slide 1 is kept free of anything but its seconds because the saving test looks for its exact
    // line in the file.
    edit_slide(window, 0, vistaloom::SlideField::keep_still, [](vistaloom::Slide& slide) { slide.keep_still = true; });
    // Stands in for the file dialog and gives a fixed path that no test creates; what matters here
    // is that the path is kept. It stays set on this window, so a later open dialog would get the
    // song's path too unless it is replaced.
    window.dialogs().open_file = [](QWidget*, const QString&, const QString&, const QString&) {
        return QStringLiteral("/music/song.mp3");
    };
    window.music()->choose_music();
    QComboBox* start = window.music()->start()->choices();
    // Looked up by the value stored with the entry rather than by position, so the choice stays
    // the same if entries are added or moved in the box.
    start->setCurrentIndex(start->findData(static_cast<int>(vistaloom::MusicStartControls::Choice::best_part)));
    window.music()->beat_sync()->setChecked(true);
    window.music()->fit_music()->setChecked(true);
    window.music()->clip_sound()->setChecked(true);
    window.music()->fade_buttons()[3].second->click();
    set_seconds(window, 1, 4.5);
    // The line break inside the caption is deliberate: the project keeps one slide to a line, so a
    // two-line caption shows that the break is written in some other form and read back as a
    // break.
    set_caption(window, 2, QStringLiteral("海へ\n二行目"));
    set_cover(window, 2);
}

}  // namespace

// Drives real main windows through their panes, menus and project object, and checks the result in
// the document, in the file on disk and in the texts shown. Each test makes its own window, with a
// DialogScript that answers dialogs and records what was asked. The tests share two things outside
// their windows, the settings and the recovery folder; init() empties both before each test, so
// the tests do not depend on their order. Reopening in a second window stands for a later start of
// the program.
class ProjectTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void saved_and_opened_again_as_it_was();
    void a_clips_trim_survives_saving_opening_and_undo();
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

// Has to come before init(), which deletes recovery files at the path the program reports. Without
// test mode that would be the folder of the person running the tests, and their own unsaved work
// would go.
void ProjectTest::initTestCase() {
    // The recovery file and the recent list go to a test folder.
    QStandardPaths::setTestModeEnabled(true);
    // As the program names itself, so that the settings can be written.
    QCoreApplication::setOrganizationName(QStringLiteral("Vistaloom"));
}

// Runs before each test. The settings are cleared because one test expects the recent list to hold
// just the project it saved. The pattern also takes the recovery-damaged-* copies, which another
// test counts and expects to be exactly one.
void ProjectTest::init() {
    QSettings().clear();
    QDir folder = QFileInfo(vistaloom::ProjectFiles::recovery_path()).absoluteDir();
    for (const QString& name : folder.entryList({QStringLiteral("recovery*.vistaloom")})) folder.remove(name);
}

void ProjectTest::saved_and_opened_again_as_it_was() {
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);
    window.photo_list()->add_files(three_photos(dir));
    change_everything(window);
        QVERIFY(window.isWindowModified());
    QVERIFY(window.windowTitle().startsWith(QStringLiteral("無題[*] - Vistaloom v")));

    // Saved the first time under a name asked for.
    const QString path = dir.filePath("trip.vistaloom");
    // The answer has to be queued before save_project(), which opens the dialog and returns only
    // after it is answered.
    dialogs.save_file_answers = {path};
    QVERIFY(window.project()->save_project());
    QCOMPARE(dialogs.dialog_captions.last(), QStringLiteral("名前を付けて保存 | 無題.vistaloom"));
    QVERIFY(!window.isWindowModified());
    QVERIFY(window.windowTitle().startsWith(QStringLiteral("trip.vistaloom[*] - Vistaloom v")));
    QCOMPARE(window.project()->recent_projects(), QStringList{path});
    // The photos beneath the project's folder are kept relative to it.
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    // The leading line break shows that the name starts its line, with no folder before it. Row 1
    // was given 4.5 seconds and no caption, so its line ends right after the number, with no empty
    // columns trailing.
    QVERIFY2(text.contains("\nb.png\t4.5\n"), text.constData());

    // What a new window opens is what was saved, seed and all; it is also
    // what the command line reads.
    MainWindow reopened;
    DialogScript reopened_dialogs(reopened);
    QVERIFY(reopened.project()->open_project_file(path));
    // Compared with the first window, still open and unchanged since its save. The next check
    // reads the same file without any window, so a fault in the reader and one in the window's
    // opening can be told apart.
    QCOMPARE(reopened.document().slideshow(), window.document().slideshow());
    QCOMPARE(vistaloom::read_project_file(path.toStdString()).slideshow, window.document().slideshow());
    QCOMPARE(reopened.inspector()->caption()->editor()->isEnabled(), false);
    QVERIFY(!reopened.isWindowModified());
    // Opening is not a step: if it were, the first undo in a freshly opened project would empty
    // it.
    QVERIFY(!reopened.edit_menu()->undo_action()->isEnabled());
    QVERIFY(reopened_dialogs.messages.isEmpty());

    // Saved again without asking; a failed save leaves the file as it was.
    reopened.settings()->seconds()->setValue(2);
    QVERIFY(reopened.project()->save_project());
    QCOMPARE(reopened_dialogs.dialog_captions.size(), 0);
    // A line break in a path cannot be kept in a file with one slide to a line, which makes this a
    // dependable way to have a save refused without touching the folder's permissions.
    edit_slide(reopened, 0, vistaloom::SlideField::path,
               [&](vistaloom::Slide& slide) { slide.path = dir.filePath("new\nline.png").toStdString(); });
    QVERIFY(!reopened.project()->save_project());
    QCOMPARE(reopened_dialogs.messages.size(), 1);
    QVERIFY(reopened.isWindowModified());
    QCOMPARE(vistaloom::read_project_file(path.toStdString()).slideshow.seconds_per_slide, 2.0);
}

// Trimmed in the inspector, the clip's points and its sound switched off
// are written on its line, come back as they were in a window that opens
// the project, and go with their steps undone.
void ProjectTest::a_clips_trim_survives_saving_opening_and_undo() {
    QTemporaryDir dir;
    const QString clip = dir.filePath("telling.mp4");
    vistaloom::test_support::make_telling_clip(clip.toStdString(), {10});
    MainWindow window;
    DialogScript dialogs(window);
    window.photo_list()->add_files({clip});
    // The clip is read in the background, so the test waits for that before it selects the row and
    // uses the trim fields.
    QVERIFY(wait_until_read(window, clip));
    select_row(window, 0);
    window.inspector()->clip_trim()->in_spin()->setValue(2.5);
    window.inspector()->clip_trim()->out_spin()->setValue(6);
    window.inspector()->clip_sound()->box()->click();
    const QString path = dir.filePath("trip.vistaloom");
    dialogs.save_file_answers = {path};
    QVERIFY(window.project()->save_project());
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    // The columns are name, seconds and caption, followed by the slide's own settings. The clip
    // has neither seconds nor caption, and both columns are still written empty, hence three tabs
    // in a row before in=2.5; without them the first setting would stand in the seconds column.
    QVERIFY2(text.endsWith("\ntelling.mp4\t\t\tin=2.5\tout=6\tsound=off\n"), text.constData());

    MainWindow reopened;
    DialogScript reopened_dialogs(reopened);
    QVERIFY(reopened.project()->open_project_file(path));
    QCOMPARE(reopened.document().slideshow(), window.document().slideshow());
    QVERIFY(wait_until_read(reopened, clip));
    select_row(reopened, 0);
    QCOMPARE(reopened.inspector()->clip_trim()->in_spin()->value(), 2.5);
    QCOMPARE(reopened.inspector()->clip_trim()->out_spin()->value(), 6.0);
    QVERIFY(!reopened.inspector()->clip_sound()->box()->isChecked());

    // Three steps, one each for the start, the end and the sound. Adding the clip is a step of its
    // own and is not undone, so slide 0 still exists for the checks below.
    for (int step = 0; step < 3; ++step) window.edit_menu()->undo_action()->trigger();
    const vistaloom::Slide& undone = window.document().slides()[0];
    QVERIFY(!undone.trimmed());
    QVERIFY(undone.clip_sound);
    // The project was saved with the trim in it, so going back behind that save differs from the
    // file and counts as an unsaved change.
    QVERIFY(window.isWindowModified());
}

void ProjectTest::the_command_line_renders_the_windows_plan() {
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);
    window.photo_list()->add_files(three_photos(dir));
    // The settings changed here, the cover and the caption have to pass through the file to reach
    // the command line. Had they been left at their defaults, both plans could agree although the
    // file lost them.
    window.settings()->seconds()->setValue(1);
    window.settings()->canvas()->setCurrentIndex(2);
    window.settings()->interval()->setCurrentIndex(4);
    window.settings()->resize()->setCurrentIndex(1);
    window.settings()->date_stamp()->setChecked(true);
    set_cover(window, 1);
    set_caption(window, 0, QStringLiteral("一行目\n二行目"));
    dialogs.save_file_answers = {dir.filePath("trip.vistaloom")};
    QVERIFY(window.project()->save_project());

    const QString plan_file = dir.filePath("plan.json");
    // Runs the command line on the saved project and has it write its plan beside the video. The
    // window's side never touches the file: its plan is worked out from the document in memory, so
    // equal text means that nothing was lost between the two.
    const auto outcome = vistaloom::test_support::run_cli(
        {"render", "--quiet", "--plan", plan_file.toStdString(), "-o", dir.filePath("out.mp4").toStdString(),
         "--story", dir.filePath("trip.vistaloom").toStdString()});
    QVERIFY2(outcome.code == 0, outcome.err.c_str());
    QFile written(plan_file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Compared as text, character for character, so the order of keys and the layout count as
    // well. The command line ends its file with a line break that plan_json() does not add.
    QCOMPARE(written.readAll().toStdString(),
             vistaloom::cli::plan_json(vistaloom::plan(window.document().slideshow()).choices()) + "\n");
}

void ProjectTest::every_change_is_undone_and_redone() {
    QTemporaryDir dir;
    const QStringList three = three_photos(dir);
    const QString extra = write_image(dir, "d.png", 64, 48, Qt::yellow);
    // One change and the name its step must carry. The name is UTF-8 in a plain char pointer, so
    // it can be handed to QVERIFY2 as the failure message and needs fromUtf8 when compared with a
    // menu text.
    struct Case {
        const char* name;  // the step as the menu names it
        std::function<void(MainWindow&)> change;
    };
    // To cover a new kind of change, add a row here. The change must alter the slideshow of three
    // photos a, b, c that each case starts from, and must amount to exactly one step. Two rows may
    // share a name, as the window's moving photo switch and a single slide's still flag do.
    const std::vector<Case> cases = {
        {"追加", [&](MainWindow& w) { w.photo_list()->add_files({extra}); }},
        {"削除", [](MainWindow& w) {
             // Rows 0 and 2 are chosen with a gap between them, so removing them takes out two
             // separate pieces and undoing has to put each back in its own place, all within one
             // step.
             select_row(w, 0);
             photo_view(w).selectionModel()->select(photos(w).index(2), QItemSelectionModel::Select);
             w.photo_list()->remove_selected();
         }},
        {"全クリア", [](MainWindow& w) { w.photo_list()->clear(); }},
        {"移動", [](MainWindow& w) {
             select_row(w, 0);
             w.photo_list()->move_down();
         }},
        // Rows dragged together to a place: one step.
        {"移動", [](MainWindow& w) {
             // The target is a place between rows, counted before the move: 3 is the end of a
             // three-row list, so a, b, c becomes c, a, b.
             select_rows(w, {0, 1});
             w.photo_list()->move_selected(3);
         }},
        {"カバーに設定", [](MainWindow& w) {
             select_row(w, 1);
             w.photo_list()->set_cover();
         }},
        {"画像の秒数", [](MainWindow& w) {
             // Two rows are selected and the seconds applied once: both slides change, yet it must
             // be undone in one go.
             select_row(w, 1);
             photo_view(w).selectionModel()->select(photos(w).index(2), QItemSelectionModel::Select);
             w.inspector()->seconds()->spin()->setValue(9);
             w.inspector()->seconds()->apply_button()->click();
         }},
        {"キャプション", [](MainWindow& w) {
             select_row(w, 1);
             w.inspector()->caption()->editor()->setPlainText(QStringLiteral("こんにちは"));
         }},
        {"音楽を追加", [](MainWindow& w) {
             w.dialogs().open_file = [](QWidget*, const QString&, const QString&, const QString&) {
                 return QStringLiteral("/music/song.mp3");
             };
             w.music()->choose_music();
         }},
        {"音楽フェード", [](MainWindow& w) { w.music()->fade_buttons()[2].second->click(); }},
        {"音量をそろえる", [](MainWindow& w) { w.settings()->loudness()->click(); }},
        {"1枚の滞在時間", [](MainWindow& w) { w.settings()->seconds()->setValue(5); }},
        {"トランジション", [](MainWindow& w) { w.settings()->interval()->setCurrentIndex(2); }},
        {"リサイズ", [](MainWindow& w) { w.settings()->resize()->setCurrentIndex(1); }},
        {"構図", [](MainWindow& w) { w.settings()->framing()->setCurrentIndex(1); }},
        {"画面比率", [](MainWindow& w) { w.settings()->canvas()->setCurrentIndex(2); }},
        {"撮影日を表示", [](MainWindow& w) { w.settings()->date_stamp()->setChecked(true); }},
        {"動く写真を再生", [](MainWindow& w) { w.settings()->moving_photos()->setChecked(false); }},
        {"書き出し先", [](MainWindow& w) { w.settings()->destination()->setCurrentIndex(2); }},
        {"動く写真を再生", [](MainWindow& w) {
             // This and the next three rows edit slide 1 through the document with the field
             // named, since the slide is a photo and has no clip to trim on screen. The field
             // passed along is what the step's name is expected to follow.
             edit_slide(w, 1, vistaloom::SlideField::keep_still, [](vistaloom::Slide& slide) { slide.keep_still = true; });
         }},
        {"動画の開始", [](MainWindow& w) {
             edit_slide(w, 1, vistaloom::SlideField::clip_in, [](vistaloom::Slide& slide) { slide.clip_in = 1.5; });
         }},
        {"動画の終了", [](MainWindow& w) {
             edit_slide(w, 1, vistaloom::SlideField::clip_out, [](vistaloom::Slide& slide) { slide.clip_out = 4; });
         }},
        {"動画の音声", [](MainWindow& w) {
             edit_slide(w, 1, vistaloom::SlideField::clip_sound, [](vistaloom::Slide& slide) { slide.clip_sound = false; });
         }},
        {"撮影日時順に並べる", [](MainWindow& w) {
             // c.png first: its file the oldest.
             QFile oldest(listed_paths(w)[2]);
             // setFileTime needs an open file. The time set lies far before that of the images
             // just written, so sorting moves c.png to the front; with the times left alone the
             // order might not change, and the case would fail for having no effect. The images
             // are shared by all the cases, so c.png stays old for those that follow.
             QVERIFY(oldest.open(QIODevice::ReadWrite));
             QVERIFY(oldest.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000), QFileDevice::FileModificationTime));
             w.photo_list()->sort_by_shooting_time();
         }},
        {"ファイルを探す", [&](MainWindow& w) {
             // Puts d.png in the place of b.png. `extra` is captured by reference, which holds
             // because it is declared before the loop and outlives each case's window.
             w.dialogs().open_file = [&](QWidget*, const QString&, const QString&, const QString&) { return extra; };
             w.photo_list()->find_file(1);
         }},
    };
    for (const Case& c : cases) {
        // A fresh window for each case, so that no step or redo left by one change can reach the
        // next.
        MainWindow window;
        DialogScript dialogs(window);
        window.photo_list()->add_files(three);
                const Slideshow before = window.document().slideshow();
        const int steps = window.document().undo_stack().count();
        c.change(window);
        // The change becomes its step once the window is back from it.
        QCoreApplication::processEvents();
        // Read only after the events have run, so that anything the window settles late belongs to
        // the state redo is expected to restore.
        const Slideshow after = window.document().slideshow();
        QVERIFY2(after != before, c.name);
        QCOMPARE(window.document().undo_stack().count(), steps + 1);
        QCOMPARE(window.edit_menu()->undo_action()->text(), QStringLiteral("元に戻す: ") + QString::fromUtf8(c.name));

        window.edit_menu()->undo_action()->trigger();
        QVERIFY2(window.document().slideshow() == before, c.name);
        QCOMPARE(window.edit_menu()->redo_action()->text(), QStringLiteral("やり直す: ") + QString::fromUtf8(c.name));
        // Undoing is no new step.
        QCoreApplication::processEvents();
        // The count stays at one more than at the start because an undone step remains on the
        // stack for redo. Had undoing been recorded as a change, a new step would have replaced
        // the undone one and redo would have nothing to bring back.
        QCOMPARE(window.document().undo_stack().count(), steps + 1);
        window.edit_menu()->redo_action()->trigger();
        QVERIFY2(window.document().slideshow() == after, c.name);
    }
}

void ProjectTest::typing_a_caption_is_one_step() {
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);
    window.photo_list()->add_files(three_photos(dir));
        const int steps = window.document().undo_stack().count();
    window.show();
    select_row(window, 1);
    window.inspector()->caption()->editor()->setFocus();
    // The events run after each key, so each letter gets its chance to become a step. Five letters
    // must still leave one step, which shows that they are joined on the stack and not just
    // handled together.
    for (const QChar c : QStringLiteral("hello")) {
        QTest::keyClick(window.inspector()->caption()->editor(), c.toLatin1());
        QCoreApplication::processEvents();
    }
    QCOMPARE(photos(window).index(1).data(PhotoListModel::CaptionRole).toString(), QStringLiteral("hello"));
    QCOMPARE(window.document().undo_stack().count(), steps + 1);
    // Another photo's caption is a step of its own.
    select_row(window, 2);
    QTest::keyClick(window.inspector()->caption()->editor(), 'x');
    QCoreApplication::processEvents();
    QCOMPARE(window.document().undo_stack().count(), steps + 2);

    // Ctrl+Z in the field is the window's undo: the typing goes as one step.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.inspector()->caption()->editor(), Qt::Key_Z, Qt::ControlModifier);
    // The first undo takes back just the x on row 2 and leaves hello on row 1; the second, from
    // the menu, takes the whole word.
    QCOMPARE(photos(window).index(2).data(PhotoListModel::CaptionRole).toString(), QString());
    QCOMPARE(photos(window).index(1).data(PhotoListModel::CaptionRole).toString(), QStringLiteral("hello"));
    window.edit_menu()->undo_action()->trigger();
    QCOMPARE(photos(window).index(1).data(PhotoListModel::CaptionRole).toString(), QString());
    QCOMPARE(photos(window).index(2).data(PhotoListModel::CaptionRole).toString(), QString());
    // The field shows the caption of its photo as it is now.
    QCOMPARE(window.inspector()->caption()->editor()->toPlainText(), QString());
}

void ProjectTest::rows_are_dragged_within_the_list() {
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);
    window.photo_list()->add_files(three_photos(dir));
    // Rows are dragged between rows only, and dropped where the pointer is:
    // before the row under it, or after it on its lower half.
    QCOMPARE(photo_view(window).dragDropMode(), QAbstractItemView::InternalMove);
    QCOMPARE(photo_view(window).defaultDropAction(), Qt::MoveAction);
    // A row can be picked up but not dropped on; only the empty index, which stands for the list
    // itself, takes drops. That is what makes Qt offer the gaps between rows and never the rows
    // themselves.
    QVERIFY(photos(window).flags(photos(window).index(0)).testFlag(Qt::ItemIsDragEnabled));
    QVERIFY(!photos(window).flags(photos(window).index(0)).testFlag(Qt::ItemIsDropEnabled));
    QVERIFY(photos(window).flags({}).testFlag(Qt::ItemIsDropEnabled));
    QCOMPARE(photos(window).supportedDropActions(), Qt::DropActions(Qt::MoveAction));
    window.show();
    // The positions below come from visualRect(), which means something only once the window is on
    // screen and the list laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    vistaloom::PhotoListView& view = *window.photo_list()->list();
    const QRect second = view.visualRect(photos(window).index(1));
    // Two pixels below the top of row 1 gives 1, before that row; two pixels above its bottom
    // gives 2, after it. Near the bottom of the viewport the answer is 3, the number of rows,
    // which means the end.
    QCOMPARE(view.row_before(second.topLeft() + QPoint(4, 2)), 1);
    QCOMPARE(view.row_before(second.bottomLeft() + QPoint(4, -2)), 2);
    QCOMPARE(view.row_before(QPoint(4, view.viewport()->height() - 2)), 3);
    // The two first rows dropped after the last: one step, and they stay selected.
    select_rows(window, {0, 1});
    window.photo_list()->move_selected(3);
    QCOMPARE(base_names(listed_paths(window)), (QStringList{"c.png", "a.png", "b.png"}));
    // The selection follows the photos, not the row numbers: a and b were rows 0 and 1 and are now
    // rows 1 and 2.
    QCOMPARE(window.photo_list()->selection().rows(), (std::vector<int>{1, 2}));
    // One step for adding the photos and one for the move, although two rows moved.
    QCOMPARE(window.document().undo_stack().count(), 2);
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
    window.photo_list()->add_files(three_photos(dir));
    dialogs.choice_answer = QMessageBox::Cancel;
    // close() returns false when the window refuses, so Cancel has to keep it open with its
    // photos. The same answer is still set for new_project() below, which must leave the three
    // slides alone as well.
    QVERIFY(!window.close());
    QCOMPARE(dialogs.choices, QStringList{QStringLiteral("確認 | 変更を保存しますか？ | 保存/保存しない/キャンセル")});
    window.project()->new_project();
    QCOMPARE(window.document().slide_count(), 3);

    // "保存" asks for the name, and closes once saved.
    dialogs.choice_answer = QMessageBox::Save;
    dialogs.save_file_answers = {dir.filePath("kept.vistaloom")};
    QVERIFY(window.close());
    QVERIFY(QFile::exists(dir.filePath("kept.vistaloom")));

    // "保存しない" on 新規: an empty list, nothing to undo, nothing written.
    window.show();
    window.settings()->seconds()->setValue(9);
    dialogs.choice_answer = QMessageBox::Discard;
    window.project()->new_project();
    QCOMPARE(window.document().slide_count(), 0);
    // 3 is the default, so the 9 set above is gone from the window. The file was saved while the
    // seconds were still 3, and reading 3 there shows that the discarded 9 was never written.
    QCOMPARE(window.settings()->seconds()->value(), 3);
    QVERIFY(!window.isWindowModified());
    QVERIFY(window.project()->path().isEmpty());
    QCOMPARE(vistaloom::read_project_file(dir.filePath("kept.vistaloom").toStdString()).slideshow.seconds_per_slide, 3.0);
}

void ProjectTest::the_work_comes_back_after_a_kill() {
    QTemporaryDir dir;
    const QString path = dir.filePath("trip.vistaloom");
    Slideshow left;
    {
        // Held by a pointer in a block of its own so that it is destroyed without close() being
        // called, which is where the question and the removal of the recovery file take place.
        // `dialogs` is declared after the window and so goes before it.
        auto window = std::make_unique<MainWindow>();
        DialogScript dialogs(*window);
        window->photo_list()->add_files(three_photos(dir));
        dialogs.save_file_answers = {path};
        // Saved under a name first, then changed, so that the recovery has to remember both the
        // unsaved work and the project it belongs to; the path is checked after it is brought
        // back.
        QVERIFY(window->project()->save_project());
        change_everything(*window);
        // Kept within moments of the change, before any exit.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(vistaloom::ProjectFiles::recovery_path()), RECOVERY_WAIT_MS);
        left = window->document().slideshow();
        // Killed: the window goes without closing.
    }
    MainWindow window;
    DialogScript dialogs(window);
    dialogs.choice_answer = QMessageBox::Yes;
    // Making a window offers nothing by itself; the question comes from this call, and it returns
    // true only when the work was brought back.
    QVERIFY(window.project()->offer_recovery());
    QCOMPARE(dialogs.choices, QStringList{QStringLiteral("復元 | 前回の作業が保存されていません。復元しますか？ | 復元/破棄")});
    QCOMPARE(window.document().slideshow(), left);
    QCOMPARE(window.project()->path(), path);
    // Brought back, not saved.
    QVERIFY(window.isWindowModified());
    QVERIFY(window.windowTitle().startsWith(QStringLiteral("trip.vistaloom[*]")));

    // A clean exit removes it; the next start offers nothing.
    dialogs.choice_answer = QMessageBox::Discard;
    window.show();
    QVERIFY(window.close());
    QVERIFY(!QFile::exists(vistaloom::ProjectFiles::recovery_path()));
    MainWindow next;
    DialogScript next_dialogs(next);
    QVERIFY(!next.project()->offer_recovery());
    QVERIFY(next_dialogs.choices.isEmpty());
}

void ProjectTest::a_damaged_recovery_is_set_aside() {
    // The folder may not exist yet, as nothing has been saved there, and opening a file does not
    // create it.
    QDir().mkpath(QFileInfo(vistaloom::ProjectFiles::recovery_path()).absolutePath());
    write_file(vistaloom::ProjectFiles::recovery_path(), "#@ recovery-of \na.png\t99\n");
    MainWindow window;
    DialogScript dialogs(window);
    QVERIFY(!window.project()->offer_recovery());
    QVERIFY(dialogs.choices.isEmpty());
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY2(dialogs.messages[0].text.contains(QStringLiteral("1行目: 秒数は1〜15の数字にしてください（「99」）")),
             qPrintable(dialogs.messages[0].text));
    QVERIFY(!QFile::exists(vistaloom::ProjectFiles::recovery_path()));
    // The file is renamed, not deleted, so the work in it can still be looked at, while the normal
    // path is free for the next recovery file.
    const QStringList aside = QFileInfo(vistaloom::ProjectFiles::recovery_path())
                                  .absoluteDir()
                                  .entryList({QStringLiteral("recovery-damaged-*.vistaloom")});
    QCOMPARE(aside.size(), 1);
    QCOMPARE(window.document().slide_count(), 0);
}

void ProjectTest::a_second_window_leaves_the_first_ones_recovery() {
    QTemporaryDir dir;
    MainWindow first;
    DialogScript first_dialogs(first);
    first.photo_list()->add_files(three_photos(dir));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(vistaloom::ProjectFiles::recovery_path()), RECOVERY_WAIT_MS);
    // As a second program started meanwhile: the work it finds is not its
    // own to offer, nor to remove when it closes.
    {
        // Both windows live in one process here, so whatever marks a recovery file as in use has
        // to tell windows apart and cannot rest on the process alone.
        MainWindow second;
        DialogScript dialogs(second);
        QVERIFY(!second.project()->offer_recovery());
        QVERIFY(dialogs.choices.isEmpty());
        second.show();
        QVERIFY(second.close());
    }
    QVERIFY(QFile::exists(vistaloom::ProjectFiles::recovery_path()));
}

void ProjectTest::bad_projects_are_refused_with_their_line() {
    QTemporaryDir dir;
    QByteArray fifty_one;
    for (int i = 0; i < 51; ++i) fifty_one += "p" + QByteArray::number(i) + ".png\n";
    // The text is bytes and not a QString because the first case holds 0xFF and 0xFE, which never
    // occur in UTF-8. In the second case the line number 2 shows that a settings line counts like
    // any other.
    const struct {
        QByteArray text;
        QString said;
    } cases[] = {
        {"a.png\n\xFF\xFE.png\n", QStringLiteral("2行目: UTF-8 の文字ではありません。")},
        {"#@ aspect 9:16\na.png\t3\tx\tzoom=in\tzoom=out\n", QStringLiteral("2行目: スライドの設定「zoom」が2回書かれています。")},
        {fifty_one, QStringLiteral("51行目: 画像が50枚を超えています。")},
        {"#@ resize stretch\n", QStringLiteral("1行目: 設定「resize stretch」は使えない値です。")},
    };
    MainWindow window;
    DialogScript dialogs(window);
    window.photo_list()->add_files(three_photos(dir));
    const Slideshow before = window.document().slideshow();
    for (const auto& c : cases) {
        const QString path = dir.filePath("bad.vistaloom");
        write_file(path, c.text);
        // Cleared for each case, so that exactly one message is expected each time and not a
        // growing number.
        dialogs.messages.clear();
        QVERIFY(!window.project()->open_project_file(path));
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY2(dialogs.messages[0].text.contains(c.said), qPrintable(dialogs.messages[0].text));
        QVERIFY(dialogs.messages[0].text.startsWith(QStringLiteral("bad.vistaloom を開けませんでした。")));
        // A refused file must leave the three photos as they were, even when its first lines were
        // good and the fault came later.
        QCOMPARE(window.document().slideshow(), before);
    }
    // An unknown setting, or slide's setting, is no reason to refuse: it
    // is skipped and told.
    write_file(dir.filePath("new.vistaloom"), "#@ sparkle lots\na.png\t\t\tglitter=on\n");
    QVERIFY(window.project()->open_project_file(dir.filePath("new.vistaloom")));
    QVERIFY2(window.run()->status_label()->text().contains(QStringLiteral("1行目「sparkle」、2行目「glitter」")),
             qPrintable(window.run()->status_label()->text()));
}

void ProjectTest::a_missing_photo_is_listed_and_found_again() {
    QTemporaryDir dir;
    const QString found = write_image(dir, "found.png", 64, 48, Qt::red);
    write_file(dir.filePath("p.vistaloom"), "gone.png\t4\tまだある\n");
    MainWindow window;
    DialogScript dialogs(window);
    QVERIFY(window.project()->open_project_file(dir.filePath("p.vistaloom")));
    QCOMPARE(window.document().slide_count(), 1);
    const QModelIndex row = photos(window).index(0);
    // The list shows the row at once and finds out about its file later, so the state is waited
    // for and not read directly.
    QTRY_COMPARE_WITH_TIMEOUT(row.data(PhotoListModel::StateRole).toInt(),
                              static_cast<int>(vistaloom::PhotoStatus::State::unreadable), WAIT_MS);

    dialogs.open_file_answers = {found};
    window.photo_list()->find_file(0);
    QCOMPARE(dialogs.dialog_captions.last(), QStringLiteral("ファイルを探す"));
    QCOMPARE(listed_paths(window)[0], found);
    QTRY_COMPARE_WITH_TIMEOUT(row.data(PhotoListModel::StateRole).toInt(),
                              static_cast<int>(vistaloom::PhotoStatus::State::ready), WAIT_MS);
    // Its seconds and caption stay; the change is a step.
    QCOMPARE(window.document().slideshow().slides[0].caption, std::string("まだある"));
    // The change becomes a step only when the events have run, and the menu's text follows the
    // step.
    QCoreApplication::processEvents();
    QCOMPARE(window.edit_menu()->undo_action()->text(), QStringLiteral("元に戻す: ファイルを探す"));
    QVERIFY(window.isWindowModified());
}

// Supplies main() with the application object the windows need, and runs the slots above. The
// class is declared in this source file, so the moc output has to be included after it.
QTEST_MAIN(ProjectTest)
#include "project_test.moc"
