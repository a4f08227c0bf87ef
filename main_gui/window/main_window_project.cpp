// SPDX-License-Identifier: GPL-2.0-or-later
// The project: the ファイル and 編集 menus, saving and opening the project
// file, the steps of undo and redo over the slideshow, and the recovery
// file kept against a crash.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QLockFile>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardPaths>
#include <QUndoStack>

#include <cmath>

#include "app/app_constants.h"
#include "inspector/caption_editor.h"
#include "panes/generation_settings.h"
#include "window/main_window.h"
#include "panes/music_start_controls.h"
#include "texts/project_error_text.h"
#include "document/recovery_file.h"
#include "window/slideshow_edit.h"
#include <vistaloom/project_file.h>

namespace vistaloom {
namespace {

const QString PROJECT_FILTER = QStringLiteral("Vistaloom プロジェクト (*.vistaloom)");
const QString RECENT_KEY = QStringLiteral("recent_projects");
// The work is kept this soon after its first change since it was last kept.
constexpr int RECOVERY_DELAY_MS = 2000;

// findData gives -1 for a value the box does not offer, and the box then keeps its earlier choice
// instead of becoming blank.
void choose_data(QComboBox* combo, int value) {
    const int index = combo->findData(value);
    if (index >= 0) combo->setCurrentIndex(index);
}

}  // namespace

void MainWindow::_init_project() {
    // The stack comes first, because the actions, the title and the signal connections below all
    // use it.
    undo_stack = new QUndoStack(this);
    _record_timer.setSingleShot(true);
    connect(&_record_timer, &QTimer::timeout, this, &MainWindow::_record_change);
    _recovery_timer.setSingleShot(true);
    connect(&_recovery_timer, &QTimer::timeout, this, &MainWindow::_keep_for_recovery);
    // The state that the first change is compared with. Without it, the first recording would take
    // the window's starting values for an edit.
    _recorded = _slideshow();
    // The folder must exist before the lock file can be made in it.
    QDir().mkpath(QFileInfo(recovery_path()).absolutePath());
    _recovery_lock = std::make_unique<QLockFile>(recovery_path() + QStringLiteral(".lock"));
    // Does not wait for the lock. A window that fails to get it drops the object, and the null
    // pointer then tells the recovery methods to leave the file alone, as it belongs to another
    // running window.
    if (!_recovery_lock->tryLock(0)) _recovery_lock.reset();

    QMenu* file_menu = menuBar()->addMenu(QStringLiteral("ファイル"));
    const auto add_action = [this](QMenu* menu, const QString& text, QKeySequence keys, auto handler) {
        QAction* action = menu->addAction(text);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    add_action(file_menu, QStringLiteral("新規"), QKeySequence(Qt::CTRL | Qt::Key_N), &MainWindow::new_project);
    add_action(file_menu, QStringLiteral("開く..."), QKeySequence(Qt::CTRL | Qt::Key_O), &MainWindow::open_project);
    recent_menu = file_menu->addMenu(QStringLiteral("最近使ったプロジェクト"));
    file_menu->addSeparator();
    add_action(file_menu, QStringLiteral("保存"), QKeySequence(Qt::CTRL | Qt::Key_S), &MainWindow::save_project);
    add_action(file_menu, QStringLiteral("名前を付けて保存..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
               &MainWindow::save_project_as);
    _rebuild_recent_menu();

    QMenu* edit_menu = menuBar()->addMenu(QStringLiteral("編集"));
    // A change still waiting for the timer is recorded first, so that undo takes back that latest
    // change and not the step before it.
    action_undo = add_action(edit_menu, QStringLiteral("元に戻す"), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] {
        _record_change();
        undo_stack->undo();
    });
    action_redo = add_action(edit_menu, QStringLiteral("やり直す"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                             [this] {
                                 // If a change was waiting, recording it pushes a new step, which
                                 // drops the steps that could be redone, and the redo then does
                                 // nothing.
                                 _record_change();
                                 undo_stack->redo();
                             });
    // Replaces the single shortcut set by add_action, so Ctrl+Shift+Z has to be listed again
    // beside Ctrl+Y.
    action_redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    const auto update_edit_menu = [this] {
        action_undo->setEnabled(undo_stack->canUndo());
        action_redo->setEnabled(undo_stack->canRedo());
        action_undo->setText(undo_stack->canUndo() ? QStringLiteral("元に戻す: ") + undo_stack->undoText()
                                                   : QStringLiteral("元に戻す"));
        action_redo->setText(undo_stack->canRedo() ? QStringLiteral("やり直す: ") + undo_stack->redoText()
                                                   : QStringLiteral("やり直す"));
    };
    connect(undo_stack, &QUndoStack::indexChanged, this, update_edit_menu);
    connect(undo_stack, &QUndoStack::cleanChanged, this, &MainWindow::_update_title);
    connect(undo_stack, &QUndoStack::indexChanged, this, [this] {
        // A running timer is not started again, so steady editing cannot put the saving off:
        // changes at 0 and 1.5 seconds are both kept at 2 seconds.
        if (!_recovery_timer.isActive()) _recovery_timer.start(RECOVERY_DELAY_MS);
    });
    // No signal has come from the new stack yet, so the actions get their first state by hand.
    update_edit_menu();

    // Rows are dragged to their place; the model moves them.
    img_list->setDragDropMode(QAbstractItemView::InternalMove);
    img_list->setDefaultDropAction(Qt::MoveAction);
    img_list->setDragEnabled(true);
    img_list->setDropIndicatorShown(true);
    _update_title();
}

void MainWindow::_update_title() {
    const QString base = QStringLiteral("%1 v%2 - by %3").arg(APP_NAME, APP_VERSION, AUTHOR);
    const bool changed = !undo_stack->isClean();
    if (!project_path.isEmpty()) {
        setWindowTitle(QFileInfo(project_path).fileName() + QStringLiteral("[*] - ") + base);
    } else {
        // Qt shows "[*]" as a mark only while the window is modified. The title is set before
        // setWindowModified, which warns if it is set to true on a title without that marker. An
        // untouched new project shows the plain program name.
        setWindowTitle(changed ? QStringLiteral("無題[*] - ") + base : base);
    }
    setWindowModified(changed);
}

// Turns whatever changed since _recorded into one undo step, by comparing whole slideshows.
// Several edits between two calls make a single step, and an edit taken back in the meantime makes
// none. Anything that relies on the stack being up to date (undo, redo, saving, the clean check)
// calls this first instead of waiting for the timer.
void MainWindow::_record_change() {
    _record_timer.stop();
    const Slideshow now = _slideshow();
    if (now == _recorded) return;
    undo_stack->push(new SlideshowEdit(_recorded, now, [this](const Slideshow& shown) { _show_slideshow(shown); }));
    _recorded = now;
}

// Puts a whole slideshow into the widgets; undo steps, new and opened projects and recovery all
// come through here. It leaves the stack, the path and the title alone, so callers that switch
// projects must reset those afterwards.
void MainWindow::_show_slideshow(const Slideshow& slideshow) {
    {
        // Set while the widgets are being filled and put back at the end of this block, also if
        // something throws. _select_fade below calls _slideshow_changed, which thus runs with the
        // flag set.
        const QScopedValueRollback applying(_applying, true);
        choose_data(combo_canvas, static_cast<int>(slideshow.canvas));
        choose_data(combo_interval, slideshow.transition_interval);
        choose_data(combo_resize, static_cast<int>(slideshow.resize));
        choose_data(combo_framing, static_cast<int>(slideshow.framing));
        // The spin box takes whole seconds, so 2.4 becomes 2 and 2.5 becomes 3.
        spin_duration->setValue(static_cast<int>(std::lround(slideshow.seconds_per_slide)));
        chk_date_stamp->setChecked(slideshow.date_stamp);
        chk_moving_photos->setChecked(slideshow.moving_photos);
        choose_data(combo_destination, static_cast<int>(slideshow.destination));
        if (slideshow.seed) _seed = *slideshow.seed;
        // The same song keeps its waveform: no analysis again for an undo.
        const QString music = QString::fromStdString(slideshow.music.path);
        if (music != audio_file) _show_music(music);
        chk_beat_sync->setChecked(slideshow.music.beat_sync);
        chk_fit_music->setChecked(slideshow.music.fit_music);
        chk_clip_sound->setChecked(slideshow.music.clip_sound);
        _select_fade(QString::fromLatin1(name_of(slideshow.music.fade)));
        music_start->set_value(slideshow.music.start);
        const std::vector<PhotoListModel::PhotoId> added =
            photos->show_slides(slideshow.slides, static_cast<int>(slideshow.cover));
        // Only photos that the list newly made need a thumbnail; asking for every row would load
        // them all again at each undo.
        for (int row = 0; row < photos->rowCount(); ++row) {
            if (std::ranges::find(added, photos->id_at(row)) != added.end())
                _thumbnails.request(photos->id_at(row), photos->path(row));
        }
        // The caption field shows what its photo has now.
        const QString caption = _caption_row.data(PhotoListModel::CaptionRole).toString();
        // The text is replaced only if it differs, since setting it would lose the cursor and the
        // field's own undo. The signals are blocked so that this is not taken for typing.
        if (_caption_row.isValid() && caption_edit->toPlainText() != caption) {
            const QSignalBlocker quiet(caption_edit);
            caption_edit->setPlainText(caption);
            caption_edit->moveCursor(QTextCursor::End);
        }
    }
    // Read back from the window instead of copied from the argument, because the widgets may hold
    // something else, such as 3 for 2.5 seconds. Comparing with the argument would then record a
    // change that nobody made. A recording that was still waiting is dropped for the same reason.
    _recorded = _slideshow();
    _record_timer.stop();
}

QStringList MainWindow::recent_projects() const {
    return QSettings().value(RECENT_KEY).toStringList();
}

void MainWindow::_remember_recent(const QString& path) {
    QStringList recent = recent_projects();
    // Removed before it is put in front, so that a path is listed once: opening b with a, b, c
    // listed gives b, a, c. Paths are compared as text, which works because the callers pass the
    // absolute project_path.
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > MAX_RECENT_PROJECTS) recent.removeLast();
    QSettings().setValue(RECENT_KEY, recent);
    _rebuild_recent_menu();
}

void MainWindow::_rebuild_recent_menu() {
    recent_menu->clear();
    const QStringList recent = recent_projects();
    recent_menu->setEnabled(!recent.isEmpty());
    for (const QString& path : recent) {
        // The path is captured by value, as the list it comes from is gone by the time the item is
        // clicked. The item shows the file name alone.
        connect(recent_menu->addAction(QFileInfo(path).fileName()), &QAction::triggered, this, [this, path] {
            if (_maybe_save()) open_project_file(path);
        });
    }
}

// Returns whether the caller may go on to replace the work. The waiting change is recorded first,
// or the stack could still look clean just after an edit.
bool MainWindow::_maybe_save() {
    _record_change();
    if (undo_stack->isClean()) return true;
    const QMessageBox::StandardButton answer =
        dialogs.choose(this, QStringLiteral("確認"), QStringLiteral("変更を保存しますか？"),
                       {{QMessageBox::Save, QStringLiteral("保存")},
                        {QMessageBox::Discard, QStringLiteral("保存しない")},
                        {QMessageBox::Cancel, QStringLiteral("キャンセル")}});
    // Going on depends on the save itself: a cancelled file name or a failed write returns false,
    // so the work is not thrown away.
    if (answer == QMessageBox::Save) return save_project();
    return answer == QMessageBox::Discard;
}

void MainWindow::new_project() {
    if (!_maybe_save()) return;
    Slideshow empty;
    empty.seed = _seed;
    _show_slideshow(empty);
    project_path.clear();
    // Without this, undo would bring the former project's slides into the new one. Clearing a
    // stack that held steps also reports an index change, which starts the recovery timer; that
    // finds the stack clean and removes the old recovery file.
    undo_stack->clear();
    undo_stack->setClean();
    // Needed even though cleanChanged updates the title: a stack that was clean already sends no
    // such signal, while the path may have changed.
    _update_title();
}

void MainWindow::open_project() {
    if (!_maybe_save()) return;
    const QString chosen = dialogs.open_file(this, QStringLiteral("プロジェクトを開く"), QString(),
                                             PROJECT_FILTER + QStringLiteral(";;すべてのファイル (*)"));
    if (!chosen.isEmpty()) open_project_file(chosen);
}

// Does not ask about unsaved work; open_project and the recent menu do so before calling. The file
// is read completely before anything is shown, so one that cannot be read leaves the window, its
// path and its undo steps as they were.
bool MainWindow::open_project_file(const QString& path) {
    Project project;
    try {
        project = read_project_file(path.toStdString());
    } catch (const ProjectError& error) {
        dialogs.message(this, QMessageBox::Warning, QStringLiteral("プロジェクトを開けません"),
                        QStringLiteral("%1 を開けませんでした。\n\n%2")
                            .arg(QFileInfo(path).fileName(), project_error_text(error)));
        return false;
    }
    // A project written for a longer list than the window holds is not cut.
    _show_slideshow(project.slideshow);
    // Made absolute so that saving and the recent list do not depend on the current folder, for
    // instance after a relative path on the command line.
    project_path = QFileInfo(path).absoluteFilePath();
    undo_stack->clear();
    undo_stack->setClean();
    _update_title();
    _remember_recent(project_path);
    QStringList skipped;
    for (const ProjectNote& note : project.notes)
        skipped.append(QStringLiteral("%1行目「%2」").arg(note.line).arg(QString::fromStdString(note.key)));
    status_label->setText(skipped.isEmpty()
                              ? QString()
                              : QStringLiteral("知らない設定を読み飛ばしました: ") + skipped.join(QStringLiteral("、")));
    return true;
}

// The path, the clean mark and the recovery file change only after the commit has succeeded. A
// failure at any earlier point leaves the work marked as changed and its recovery file in place.
bool MainWindow::_write_project(const QString& path) {
    _record_change();
    std::string text;
    try {
        // The text is made before the file is opened, so an error here touches nothing on disk.
        text = project_text(_slideshow(), QFileInfo(path).absolutePath().toStdString());
    } catch (const ProjectError& error) {
        dialogs.message(this, QMessageBox::Warning, QStringLiteral("保存できません"), project_error_text(error));
        return false;
    }
    // Written beside the old project and put in its place only when whole.
    QSaveFile file(path);
    // Opening, a short write and the final commit can each fail. Without a commit, QSaveFile drops
    // its temporary file and the old project remains.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        dialogs.message(this, QMessageBox::Warning, QStringLiteral("保存できません"),
                        QStringLiteral("%1 に保存できませんでした。\n%2").arg(path, file.errorString()));
        return false;
    }
    project_path = QFileInfo(path).absoluteFilePath();
    undo_stack->setClean();
    _update_title();
    _remember_recent(project_path);
    // Saved: nothing is left to recover.
    _discard_recovery();
    return true;
}

bool MainWindow::save_project() {
    if (project_path.isEmpty()) return save_project_as();
    return _write_project(project_path);
}

bool MainWindow::save_project_as() {
    const QString proposed =
        project_path.isEmpty() ? QStringLiteral("無題.vistaloom") : QFileInfo(project_path).fileName();
    const QString chosen = dialogs.save_file(this, QStringLiteral("名前を付けて保存"), proposed, PROJECT_FILTER);
    // A cancelled dialog counts as not saved, which stops _maybe_save's caller as well.
    if (chosen.isEmpty()) return false;
    return _write_project(chosen);
}

void MainWindow::open_arguments(const QStringList& paths) {
    QStringList images;
    bool opened = false;
    for (const QString& path : paths) {
        if (!opened && path.endsWith(QString::fromLatin1(PROJECT_EXTENSION), Qt::CaseInsensitive)) {
            // Stays false if the project could not be opened, so the next project path is tried.
            opened = open_project_file(path);
        } else {
            images.append(path);
        }
    }
    // Added after the loop because opening a project replaces the list: in "a.jpg b.vistaloom" the
    // photo would otherwise be lost when the project opens.
    add_image_files(images);
}

QString MainWindow::recovery_path() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/recovery.vistaloom");
}

void MainWindow::_discard_recovery() {
    _recovery_timer.stop();
    // Without the lock the file belongs to another window, so only the timer is stopped.
    if (_recovery_lock) QFile::remove(recovery_path());
}

void MainWindow::_keep_for_recovery() {
    if (!_recovery_lock) return;
    _record_change();
    // Undoing back to the saved state makes the stack clean again, and then there is nothing to
    // recover.
    if (undo_stack->isClean()) {
        _discard_recovery();
        return;
    }
    // The project's path is kept with the slides, so that recovered work is saved to its own file
    // again.
    write_recovery(recovery_path(), {_slideshow(), project_path});
}

// Returns true only if earlier work was brought back. Another window holding the lock, no file, an
// unreadable file and a refusal all give false and leave the current slideshow as it is.
bool MainWindow::offer_recovery() {
    if (!_recovery_lock) return false;
    std::optional<Recovery> recovery;
    try {
        recovery = read_recovery(recovery_path());
    } catch (const ProjectError& error) {
        const QString aside = set_aside(recovery_path());
        dialogs.message(this, QMessageBox::Warning, QStringLiteral("復元できません"),
                        QStringLiteral("前回の作業の復元ファイルが壊れているため、開きませんでした。\n"
                                       "ファイルは %1 に移しました。\n\n%2")
                            .arg(aside, project_error_text(error)));
        return false;
    }
    if (!recovery) return false;
    const QMessageBox::StandardButton answer =
        dialogs.choose(this, QStringLiteral("復元"), QStringLiteral("前回の作業が保存されていません。復元しますか？"),
                       {{QMessageBox::Yes, QStringLiteral("復元")}, {QMessageBox::Discard, QStringLiteral("破棄")}});
    // Any answer but Yes deletes the file, so the same work is not offered again.
    if (answer != QMessageBox::Yes) {
        QFile::remove(recovery_path());
        return false;
    }
    _show_slideshow(recovery->slideshow);
    project_path = recovery->project_path;
    // Has to come before resetClean, since clearing also marks the stack clean. Afterwards even
    // the empty stack counts as changed, so _maybe_save asks and _keep_for_recovery goes on
    // keeping the work.
    undo_stack->clear();
    // Brought back, not saved: changed until it is.
    undo_stack->resetClean();
    _update_title();
    return true;
}

}  // namespace vistaloom
