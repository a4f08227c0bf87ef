#include "dialogs.h"

#include <QDialog>
#include <QFileDialog>

namespace vistaloom {

QStringList Dialogs::default_open_files(QWidget* parent, const QString& caption,
                                        const QString& dir, const QString& filter) {
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
}

QString Dialogs::default_open_file(QWidget* parent, const QString& caption, const QString& dir,
                                   const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString Dialogs::default_save_file(QWidget* parent, const QString& caption, const QString& dir,
                                   const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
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
    default:
        QMessageBox::warning(parent, title, text);
        break;
    }
}

QMessageBox::StandardButton Dialogs::default_question(QWidget* parent, const QString& title,
                                                      const QString& text,
                                                      QMessageBox::StandardButtons buttons) {
    return QMessageBox::question(parent, title, text, buttons);
}

int Dialogs::default_run_modal(QDialog& dialog) {
    return dialog.exec();
}

}  // namespace vistaloom
