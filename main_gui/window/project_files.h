// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <vistaloom/slideshow.h>

class QLockFile;
class QMenu;
class QMenuBar;
class QWidget;

namespace vistaloom {

struct Dialogs;
class SlideshowDocument;

// The project behind the document: "ファイル" with "新規", "開く...",
// "最近使ったプロジェクト", "保存" and "名前を付けて保存...", the window's
// title with its "*" while there are changes not saved, the question
// whether to save them, and the recovery file kept against a crash.
class ProjectFiles : public QObject {
    Q_OBJECT
public:
    // The last eight projects opened or saved, the latest first.
    static constexpr int MAX_RECENT_PROJECTS = 8;

    // `fresh`: what "新規" starts from.
    ProjectFiles(QWidget& window, QMenuBar& bar, SlideshowDocument& document, Dialogs& dialogs, Slideshow fresh);
    ~ProjectFiles() override;

    // Empty until the project is saved or opened.
    const QString& path() const { return path_; }
    QStringList recent_projects() const;

    void new_project();
    void open_project();
    // False when nothing was saved (cancelled, or the file not written).
    bool save_project();
    bool save_project_as();
    // Opens the project at `path`, or says in a box why it cannot (and
    // changes nothing).
    bool open_project_file(const QString& path);
    // Asks whether to save unsaved changes; false when the user cancels.
    bool maybe_save();

    // Where the work is kept against a crash (the user's data folder).
    static QString recovery_path();
    // At start: offers the work a crash left; true when it was brought back.
    bool offer_recovery();
    // A clean exit: nothing is left to recover.
    void discard_recovery();

signals:
    // A line for the status line: what the project opened skipped.
    void note(const QString& text);

private:
    void update_title();
    void remember_recent(const QString& path);
    void rebuild_recent_menu();
    bool write_project(const QString& path);
    void keep_for_recovery();

    QWidget& window_;
    SlideshowDocument& document_;
    Dialogs& dialogs_;
    const Slideshow fresh_;
    QString path_;
    QMenu* recent_menu_ = nullptr;
    QTimer recovery_timer_;
    // Held while this window keeps the recovery file: a second program
    // started meanwhile neither offers the first one's work nor writes over
    // it. A lock left by a killed program is taken over.
    std::unique_ptr<QLockFile> recovery_lock_;
};

}  // namespace vistaloom
