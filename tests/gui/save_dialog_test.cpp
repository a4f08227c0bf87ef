// SPDX-License-Identifier: GPL-2.0-or-later
// The real save dialog behind the window's seam: it adds the filter's suffix
// to a bare name before it asks about replacing a file, so the question is
// about the very file that will be written.
#include <functional>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "dialogs/dialogs.h"

using vistaloom::Dialogs;

namespace {

// Answers the next message box that opens (inside a modal run) by clicking
// `answer`, after handing its text to `seen`.
void answer_next_message_box(QMessageBox::StandardButton answer,
                             std::function<void(const QString&)> seen) {
    auto* poll = new QTimer(QCoreApplication::instance());
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, seen] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible()) continue;
            poll->stop();
            poll->deleteLater();
            seen(box->text());
            box->button(answer)->click();
            return;
        }
    });
    poll->start();
}

// The dialog the window would open, proposing output.mp4 in `folder`, shown
// with `name` typed into it.
QLineEdit* type_name(QFileDialog& dialog, const QString& folder, const QString& name) {
    Dialogs::prepare_save_dialog(dialog, folder + QStringLiteral("/output.mp4"),
                                 QStringLiteral("Video (*.mp4)"));
    dialog.show();
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit) edit->setText(name);
    return edit;
}

}  // namespace

class SaveDialogTest : public QObject {
    Q_OBJECT
private slots:
    void proposes_the_name_in_the_folder_and_the_filters_suffix();
    void asks_about_the_name_with_its_suffix();
    void keeps_a_name_that_has_a_suffix();
};

void SaveDialogTest::proposes_the_name_in_the_folder_and_the_filters_suffix() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFileDialog dialog;
    Dialogs::prepare_save_dialog(dialog, dir.filePath(QStringLiteral("output.mp4")),
                                 QStringLiteral("Video (*.mp4)"));
    QCOMPARE(dialog.defaultSuffix(), QStringLiteral("mp4"));
    // A desktop's own dialog, where a platform offers one, would ask about
    // the name before the suffix is added; Qt's asks after.
    QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
    dialog.show();
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    QCOMPARE(name->text(), QStringLiteral("output.mp4"));
    QCOMPARE(QDir(dialog.directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
}

void SaveDialogTest::asks_about_the_name_with_its_suffix() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString taken = dir.filePath(QStringLiteral("clip.mp4"));
    QFile file(taken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QFileDialog dialog;
    QVERIFY(type_name(dialog, dir.path(), QStringLiteral("clip")));

    // "No" keeps the dialog open for another name.
    QString question;
    answer_next_message_box(QMessageBox::No, [&](const QString& text) { question = text; });
    static_cast<QDialog&>(dialog).accept();
    QVERIFY2(question.contains(QStringLiteral("clip.mp4")), qPrintable(question));
    QVERIFY(dialog.isVisible());

    // "Yes" returns the very name that was asked about.
    answer_next_message_box(QMessageBox::Yes, [](const QString&) {});
    static_cast<QDialog&>(dialog).accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedFiles(), QStringList{taken});
}

void SaveDialogTest::keeps_a_name_that_has_a_suffix() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFileDialog dialog;
    QVERIFY(type_name(dialog, dir.path(), QStringLiteral("holiday.MP4")));
    static_cast<QDialog&>(dialog).accept();  // nothing there: no question
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedFiles(), QStringList{dir.filePath(QStringLiteral("holiday.MP4"))});
}

QTEST_MAIN(SaveDialogTest)
#include "save_dialog_test.moc"
