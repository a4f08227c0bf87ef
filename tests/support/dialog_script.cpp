// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/dialog_script.h"

#include <QDialog>

namespace vistaloom::test_support {

DialogScript::DialogScript(MainWindow& window) {
    window.dialogs().open_files = [this](QWidget*, const QString& caption, const QString&,
                                       const QString& filter) {
        dialog_captions.append(caption);
        dialog_filters.append(filter);
        return open_files_answers.isEmpty() ? QStringList() : open_files_answers.takeFirst();
    };
    window.dialogs().open_file = [this](QWidget*, const QString& caption, const QString&,
                                      const QString& filter) {
        dialog_captions.append(caption);
        dialog_filters.append(filter);
        return open_file_answers.isEmpty() ? QString() : open_file_answers.takeFirst();
    };
    window.dialogs().save_file = [this](QWidget*, const QString& caption, const QString& proposed,
                                      const QString& filter) {
        dialog_captions.append(caption + QStringLiteral(" | ") + proposed);
        dialog_filters.append(filter);
        return save_file_answers.isEmpty() ? QString() : save_file_answers.takeFirst();
    };
    window.dialogs().open_folder = [this](QWidget*, const QString& caption, const QString&, const QString&) {
        dialog_captions.append(caption);
        return open_folder_answers.isEmpty() ? QString() : open_folder_answers.takeFirst();
    };
    window.dialogs().message = [this](QWidget*, QMessageBox::Icon icon, const QString& title,
                                    const QString& text) {
        messages.append({icon, title, text});
        if (on_message) on_message(messages.last());
    };
    window.dialogs().question = [this](QWidget*, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons) {
        questions.append(title + QStringLiteral(" | ") + text);
        return question_answer;
    };
    window.dialogs().choose = [this](QWidget*, const QString& title, const QString& text,
                                   const Dialogs::Answers& answers) {
        QStringList labels;
        for (const auto& answer : answers) labels.append(answer.second);
        choices.append(title + QStringLiteral(" | ") + text + QStringLiteral(" | ") + labels.join(u'/'));
        return choice_answer;
    };
    window.dialogs().run_modal = [this](QDialog& dialog) {
        if (on_modal) on_modal(dialog);
        return 0;
    };
}

}  // namespace vistaloom::test_support
