// SPDX-License-Identifier: GPL-2.0-or-later
#include "window/project_files.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

#include "app/app_constants.h"
#include "dialogs/dialogs.h"
#include "document/recovery_file.h"
#include "document/slideshow_document.h"
#include "texts/window_texts.h"
#include "texts/project_error_text.h"
#include <vistaloom/project_file.h>

namespace vistaloom {
namespace {

// Ties the document to its project file and to one recovery copy kept against a crash. Three
// things steer it: path_, empty while the project has no file; the undo stack's clean mark, which
// tells whether work is unsaved; and recovery_lock_, null when the recovery copy is not this
// window's to touch. The menu actions that replace the document first go through maybe_save. A
// load and a save end alike, with path_, clean mark, title and recent list brought up to date in
// that order. Steps on the undo stack start the timer that keeps the recovery copy.
const QString RECENT_KEY = QStringLiteral("recent_projects");
// The work is kept this soon after its first change since it was last kept.
constexpr int RECOVERY_DELAY_MS = 2000;

}  // namespace

// The window becomes the QObject parent and so deletes this object; document and dialogs are held
// by reference and must outlive their use here.
ProjectFiles::ProjectFiles(QWidget& window, QMenuBar& bar, SlideshowDocument& document, Dialogs& dialogs,
                           Slideshow fresh)
    : QObject(&window), window_(window), document_(document), dialogs_(dialogs), fresh_(std::move(fresh)) {
    recovery_timer_.setSingleShot(true);
    connect(&recovery_timer_, &QTimer::timeout, this, &ProjectFiles::keep_for_recovery);
    // QLockFile cannot create its file in a missing folder, so the folder comes first.
    QDir().mkpath(QFileInfo(recovery_path()).absolutePath());
    recovery_lock_ = std::make_unique<QLockFile>(recovery_path() + QStringLiteral(".lock"));
    // Zero means no waiting. Without the lock the pointer goes null, which is what the recovery
    // methods test before they touch the file.
    if (!recovery_lock_->tryLock(0)) recovery_lock_.reset();

    QMenu* menu = bar.addMenu(texts::file_menu());
    const auto add_action = [&](const QString& text, QKeySequence keys, auto handler) {
        QAction* action = menu->addAction(text);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, handler);
    };
    add_action(texts::new_project(), QKeySequence(Qt::CTRL | Qt::Key_N), &ProjectFiles::new_project);
    add_action(texts::open_project(), QKeySequence(Qt::CTRL | Qt::Key_O), &ProjectFiles::open_project);
    recent_menu_ = menu->addMenu(texts::recent_projects());
    menu->addSeparator();
    add_action(texts::save(), QKeySequence(Qt::CTRL | Qt::Key_S), &ProjectFiles::save_project);
    add_action(texts::save_as(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
               &ProjectFiles::save_project_as);
    rebuild_recent_menu();

    QUndoStack& steps = document.undo_stack();
    connect(&steps, &QUndoStack::cleanChanged, this, &ProjectFiles::update_title);
    // A running timer is not restarted, so steady editing cannot put the copy off: changes at 0,
    // 0.5 and 1.9 s lead to one copy at about 2 s.
    connect(&steps, &QUndoStack::indexChanged, this, [this] {
        if (!recovery_timer_.isActive()) recovery_timer_.start(RECOVERY_DELAY_MS);
    });
    update_title();
}

// Defined here because the header only forward-declares QLockFile, and unique_ptr needs the whole
// type to delete it. That deletion also releases the lock.
ProjectFiles::~ProjectFiles() = default;

// A new path_ with the clean mark unchanged sends no cleanChanged, so code that sets path_ must
// call this itself.
void ProjectFiles::update_title() {
    const QString base = QStringLiteral("%1 v%2 - by %3").arg(APP_NAME, APP_VERSION, AUTHOR);
    const bool changed = !document_.undo_stack().isClean();
    if (!path_.isEmpty()) {
        window_.setWindowTitle(QFileInfo(path_).fileName() + QStringLiteral("[*] - ") + base);
    } else {
        window_.setWindowTitle(changed ? texts::untitled() + QStringLiteral("[*] - ") + base : base);
    }
    // Qt shows "[*]" as a star only while the window is marked modified, and warns if a marked
    // window's title lacks it; hence the title is set first.
    window_.setWindowModified(changed);
}

QStringList ProjectFiles::recent_projects() const { return QSettings().value(RECENT_KEY).toStringList(); }

void ProjectFiles::remember_recent(const QString& path) {
    QStringList recent = recent_projects();
    // Removed before it goes in front, so a path is listed once: A, B, C with C remembered becomes
    // C, A, B.
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > MAX_RECENT_PROJECTS) recent.removeLast();
    QSettings().setValue(RECENT_KEY, recent);
    rebuild_recent_menu();
}

void ProjectFiles::rebuild_recent_menu() {
    recent_menu_->clear();
    const QStringList recent = recent_projects();
    recent_menu_->setEnabled(!recent.isEmpty());
    for (const QString& path : recent) {
        // The path is captured by value, since the list it comes from ends with this method.
        connect(recent_menu_->addAction(QFileInfo(path).fileName()), &QAction::triggered, this, [this, path] {
            if (maybe_save()) open_project_file(path);
        });
    }
}

bool ProjectFiles::maybe_save() {
    if (document_.undo_stack().isClean()) return true;
    const QMessageBox::StandardButton answer =
        dialogs_.choose(&window_, texts::confirm_title(), texts::save_changes(),
                        {{QMessageBox::Save, texts::save()},
                         {QMessageBox::Discard, texts::dont_save()},
                         {QMessageBox::Cancel, texts::cancel()}});
    // A cancelled file dialog or a failed write gives false here too, so the caller does not go on
    // to replace work that was not saved.
    if (answer == QMessageBox::Save) return save_project();
    return answer == QMessageBox::Discard;
}

void ProjectFiles::new_project() {
    if (!maybe_save()) return;
    Slideshow fresh = fresh_;
    // The seed is carried over from the current document; the other settings come from fresh_,
    // which stays const for the next time.
    fresh.seed = document_.seed();
    document_.replace(fresh);
    path_.clear();
    document_.undo_stack().setClean();
    update_title();
}

void ProjectFiles::open_project() {
    if (!maybe_save()) return;
    const QString chosen = dialogs_.open_file(&window_, texts::open_project_caption(), QString(),
                                              texts::project_filter() + QStringLiteral(";;") + texts::any_file_filter());
    if (!chosen.isEmpty()) open_project_file(chosen);
}

// Asks nothing about unsaved work: the menu handlers call maybe_save before they come here.
// Reading into a local project first is what keeps the document and path_ intact when the file is
// refused.
bool ProjectFiles::open_project_file(const QString& path) {
    Project project;
    try {
        project = read_project_file(path.toStdString());
    } catch (const ProjectError& error) {
        dialogs_.message(&window_, QMessageBox::Warning, texts::cannot_open_title(),
                         texts::cannot_open(QFileInfo(path).fileName(), project_error_text(error)));
        return false;
    }
    // A project written for a longer list than the window holds is not cut.
    document_.replace(project.slideshow);
    path_ = QFileInfo(path).absoluteFilePath();
    // Marked after the replacement, so that the loaded state is the one later changes are measured
    // against.
    document_.undo_stack().setClean();
    update_title();
    remember_recent(path_);
    QStringList skipped;
    for (const ProjectNote& note : project.notes)
        skipped.append(texts::skipped_setting(note.line, QString::fromStdString(note.key)));
    // Sent with an empty text when nothing was skipped, so a listener can also clear the line of
    // an earlier project.
    emit note(skipped.isEmpty() ? QString() : texts::skipped_settings(skipped));
    return true;
}

bool ProjectFiles::write_project(const QString& path) {
    std::string text;
    try {
        text = project_text(document_.slideshow(), QFileInfo(path).absolutePath().toStdString());
    } catch (const ProjectError& error) {
        dialogs_.message(&window_, QMessageBox::Warning, texts::cannot_save_title(), project_error_text(error));
        return false;
    }
    // Written beside the old project and put in its place only when whole.
    QSaveFile file(path);
    // The order matters: commit is reached only after a full write. On failure path_ and the clean
    // mark stay as they were, so the work still counts as unsaved.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        dialogs_.message(&window_, QMessageBox::Warning, texts::cannot_save_title(),
                         texts::cannot_save(path, file.errorString()));
        return false;
    }
    path_ = QFileInfo(path).absoluteFilePath();
    document_.undo_stack().setClean();
    update_title();
    remember_recent(path_);
    // Saved: nothing is left to recover.
    discard_recovery();
    return true;
}

bool ProjectFiles::save_project() {
    if (path_.isEmpty()) return save_project_as();
    return write_project(path_);
}

bool ProjectFiles::save_project_as() {
    const QString proposed = path_.isEmpty() ? texts::untitled() + QStringLiteral(".vistaloom") : QFileInfo(path_).fileName();
    const QString chosen = dialogs_.save_file(&window_, texts::save_as_caption(), proposed, texts::project_filter());
    if (chosen.isEmpty()) return false;
    return write_project(chosen);
}

// The same path for each running copy of the program, hence the lock. Qt builds AppDataLocation
// from the application's names, so these must be set before the first call.
QString ProjectFiles::recovery_path() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery.vistaloom");
}

void ProjectFiles::discard_recovery() {
    // Stopped first, or a pending timeout could write the file again for changes the user has just
    // given up.
    recovery_timer_.stop();
    if (recovery_lock_) QFile::remove(recovery_path());
}

void ProjectFiles::keep_for_recovery() {
    if (!recovery_lock_) return;
    // Undoing back to the saved state also ends here: the older copy would otherwise offer changes
    // that no longer exist.
    if (document_.undo_stack().isClean()) {
        discard_recovery();
        return;
    }
    write_recovery(recovery_path(), {document_.slideshow(), path_});
}

bool ProjectFiles::offer_recovery() {
    if (!recovery_lock_) return false;
    std::optional<Recovery> recovery;
    try {
        recovery = read_recovery(recovery_path());
    } catch (const ProjectError& error) {
        const QString aside = set_aside(recovery_path());
        dialogs_.message(&window_, QMessageBox::Warning, texts::cannot_recover_title(),
                         texts::damaged_recovery(aside, project_error_text(error)));
        return false;
    }
    if (!recovery) return false;
    const QMessageBox::StandardButton answer =
        dialogs_.choose(&window_, texts::recovery_title(), texts::offer_recovery(),
                        {{QMessageBox::Yes, texts::recover()}, {QMessageBox::Discard, texts::discard()}});
    // Closing the question without choosing counts as a refusal and deletes the copy. After a yes
    // the file stays, because the work is still unsaved and could be lost again.
    if (answer != QMessageBox::Yes) {
        QFile::remove(recovery_path());
        return false;
    }
    document_.replace(recovery->slideshow);
    path_ = recovery->project_path;
    // Brought back, not saved: changed until it is.
    document_.undo_stack().resetClean();
    update_title();
    return true;
}

}  // namespace vistaloom
