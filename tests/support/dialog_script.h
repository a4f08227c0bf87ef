// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include "window/main_window.h"

class QDialog;

namespace vistaloom::test_support {

// One message box the window asked for.
struct ShownMessage {
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

// Stands in for every dialog of a window: answers file dialogs from queued
// answers, records message boxes, and answers questions. A file dialog with
// no queued answer behaves as cancelled.
class DialogScript {
public:
    explicit DialogScript(MainWindow& window);

    QList<QStringList> open_files_answers;
    QStringList open_file_answers;
    QStringList save_file_answers;
    QStringList open_folder_answers;
    QMessageBox::StandardButton question_answer = QMessageBox::No;
    // The answer to questions with buttons of their own texts (whether to
    // save, to recover): by default the one that keeps no file.
    QMessageBox::StandardButton choice_answer = QMessageBox::Discard;

    QList<ShownMessage> messages;
    QStringList questions;
    // "{title} | {text} | {button texts, '/' between}", as each was asked.
    QStringList choices;
    // Captions of the file dialogs opened, in order.
    QStringList dialog_captions;
    QStringList dialog_filters;
    // Called with each dialog the window runs modally; returns at once.
    std::function<void(QDialog&)> on_modal;
    // Called as each message box would open, after it is recorded.
    std::function<void(const ShownMessage&)> on_message;
};

}  // namespace vistaloom::test_support
