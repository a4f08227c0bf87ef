// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include "main_window.h"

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
    QMessageBox::StandardButton question_answer = QMessageBox::No;
    // The button pressed in a box of choices (-1: closed without one).
    int choice_answer = -1;

    QList<ShownMessage> messages;
    QStringList questions;
    // Each box of choices: its title and text, then its buttons, "|" apart.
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
