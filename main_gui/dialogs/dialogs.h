// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QDialog;
class QFileDialog;
class QWidget;

namespace vistaloom {

// Every file dialog, message box and modal run the window uses, as
// replaceable functions. The defaults open the real Qt dialogs; tests put
// their own functions in to choose files and record messages without any
// modal dialog appearing.
struct Dialogs {
    using OpenFiles = std::function<QStringList(QWidget* parent, const QString& caption,
                                                const QString& dir, const QString& filter)>;
    using OpenFile = std::function<QString(QWidget* parent, const QString& caption,
                                           const QString& dir, const QString& filter)>;
    using Message = std::function<void(QWidget* parent, QMessageBox::Icon icon,
                                       const QString& title, const QString& text)>;
    using Question = std::function<QMessageBox::StandardButton(
        QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons)>;
    using RunModal = std::function<int(QDialog& dialog)>;
    // The buttons of a question, each with the program's own text; the
    // first is the default.
    using Answers = std::vector<std::pair<QMessageBox::StandardButton, QString>>;
    using Choose = std::function<QMessageBox::StandardButton(
        QWidget* parent, const QString& title, const QString& text, const Answers& answers)>;
    using Dismiss = std::function<void()>;

    OpenFiles open_files = default_open_files;
    OpenFile open_file = default_open_file;
    // Save dialog; `dir` carries the proposed file name. The path it returns
    // is the one to write: the real dialog has already asked whether to
    // replace a file there.
    OpenFile save_file = default_save_file;
    // An existing folder; the filter is not used.
    OpenFile open_folder = default_open_folder;
    // Warning, critical or information box with a single OK button.
    Message message = default_message;
    Question question = default_question;
    // A question with buttons of the texts given (Qt's own would say other words).
    Choose choose = default_choose;
    // Closes the question that is open, if any, as if answered No: for a
    // question the program's own course has made moot.
    Dismiss dismiss_question = default_dismiss_question;
    RunModal run_modal = default_run_modal;

    static QStringList default_open_files(QWidget* parent, const QString& caption,
                                          const QString& dir, const QString& filter);
    static QString default_open_file(QWidget* parent, const QString& caption,
                                     const QString& dir, const QString& filter);
    static QString default_open_folder(QWidget* parent, const QString& caption,
                                       const QString& dir, const QString& filter);
    static QString default_save_file(QWidget* parent, const QString& caption,
                                     const QString& dir, const QString& filter);
    static void default_message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                const QString& text);
    static QMessageBox::StandardButton default_question(QWidget* parent, const QString& title,
                                                        const QString& text,
                                                        QMessageBox::StandardButtons buttons);
    static QMessageBox::StandardButton default_choose(QWidget* parent, const QString& title,
                                                      const QString& text, const Answers& answers);
    static void default_dismiss_question();
    static int default_run_modal(QDialog& dialog);

    // Sets `dialog` up as default_save_file's: Qt's own save dialog with
    // `filter`, proposing `proposed`, which adds the filter's suffix to a
    // name typed without one before it asks about replacing an existing
    // file, so the question covers the name it returns.
    static void prepare_save_dialog(QFileDialog& dialog, const QString& proposed,
                                    const QString& filter);
};

}  // namespace vistaloom
