// SPDX-License-Identifier: GPL-2.0-or-later
#include "dialogs/dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

#include <utility>

namespace vistaloom {

QStringList Dialogs::default_open_files(QWidget* parent, const QString& caption,
                                        const QString& dir, const QString& filter) {
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
}

// The filter stays in the signature, unnamed, so that this function fits the same OpenFile type as
// the file dialogs. Cancelling gives an empty string.
QString Dialogs::default_open_folder(QWidget* parent, const QString& caption, const QString& dir,
                                     const QString&) {
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

QString Dialogs::default_open_file(QWidget* parent, const QString& caption, const QString& dir,
                                   const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString Dialogs::default_save_file(QWidget* parent, const QString& caption, const QString& dir,
                                   const QString& filter) {
    QFileDialog dialog(parent, caption);
    prepare_save_dialog(dialog, dir, filter);
    // Cancelling returns a null string, so an empty path means there is nothing to write.
    if (dialog.exec() != QDialog::Accepted) return {};
    // value(0) gives an empty string for an empty list, where indexing would be out of range.
    return dialog.selectedFiles().value(0);
}

void Dialogs::prepare_save_dialog(QFileDialog& dialog, const QString& proposed,
                                  const QString& filter) {
    // A desktop's own dialog would add the suffix after its overwrite
    // question, and speak the desktop's language rather than Japanese.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    // The first pattern's suffix: "mp4" of "Video (*.mp4)".
    static const QRegularExpression first_suffix(QStringLiteral(R"(\*\.(\w+))"));
    // captured(1) is the suffix without its dot: "Images (*.png *.jpg)" gives "png". A filter such
    // as "All (*)" does not match, the capture is empty, and no suffix is added to a typed name.
    dialog.setDefaultSuffix(first_suffix.match(filter).captured(1));
    dialog.selectFile(proposed);
}

void Dialogs::default_message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                              const QString& text) {
    switch (icon) {
    case QMessageBox::Critical:
        QMessageBox::critical(parent, title, text);
        break;
    case QMessageBox::Information:
        QMessageBox::information(parent, title, text);
        break;
    // Takes Warning and each icon that has no case above.
    default:
        QMessageBox::warning(parent, title, text);
        break;
    }
}

namespace {

// The innermost question default_question has open (interface thread only).
QPointer<QMessageBox>& open_question() {
    // A QPointer turns null by itself when its box is destroyed, so this never keeps the address
    // of a box that is gone.
    static QPointer<QMessageBox> box;
    return box;
}

}  // namespace

QMessageBox::StandardButton Dialogs::default_question(QWidget* parent, const QString& title,
                                                      const QString& text,
                                                      QMessageBox::StandardButtons buttons) {
    QMessageBox box(QMessageBox::Question, title, text, buttons, parent);
    // exec() runs a nested event loop in which a second question can open. The one already open is
    // kept in `outer` and put back afterwards: with A open, B becomes the current question, and
    // once B is answered A is current again.
    const QPointer<QMessageBox> outer = std::exchange(open_question(), &box);
    const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
    open_question() = outer;
    return answer;
}

QMessageBox::StandardButton Dialogs::default_choose(QWidget* parent, const QString& title,
                                                     const QString& text, const Answers& answers) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    // Only the label is replaced; the button keeps its standard role and value, so exec() still
    // returns the value listed in `answers` whatever the text says.
    for (const auto& [button, label] : answers) box.addButton(button)->setText(label);
    // front() needs at least one answer, hence the check.
    if (!answers.empty()) box.setDefaultButton(answers.front().first);
    // Registered in the same way as default_question's box, so default_dismiss_question can close
    // this one too.
    const QPointer<QMessageBox> outer = std::exchange(open_question(), &box);
    const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
    open_question() = outer;
    return answer;
}

void Dialogs::default_dismiss_question() {
    // done() ends the box's exec() with No as its result, even if the box has no such button. Only
    // the innermost question closes; one beneath it stays open, and with none open nothing
    // happens.
    if (QMessageBox* box = open_question()) box->done(QMessageBox::No);
}

int Dialogs::default_run_modal(QDialog& dialog) {
    return dialog.exec();
}

}  // namespace vistaloom
