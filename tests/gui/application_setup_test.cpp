// SPDX-License-Identifier: GPL-2.0-or-later
// What the program sets up before its window: Qt's own texts in Japanese
// whatever the system's language, the program still starting without them,
// the application icon on the window, and the photos named on the command
// line.
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

#include "app/application_setup.h"
#include "dialogs/dialogs.h"
#include "window/main_window.h"
#include "support/window_steps.h"

using vistaloom::Dialogs;
using vistaloom::MainWindow;
using namespace vistaloom::test_support;

namespace {

const QString PRINT_PHOTO_ARGUMENTS = QStringLiteral("--print-photo-arguments");

// Whether `text` holds kana or kanji.
bool is_japanese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF)) return true;
    }
    return false;
}

// The texts of the closing question's buttons and of the save dialog's
// labels, as a user would read them.
QStringList qt_texts() {
    QMessageBox question;
    question.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    QStringList texts = {question.button(QMessageBox::Yes)->text(),
                         question.button(QMessageBox::No)->text()};
    QFileDialog save;
    Dialogs::prepare_save_dialog(save, QStringLiteral("output.mp4"), QStringLiteral("Video (*.mp4)"));
    for (const auto label : {QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType,
                             QFileDialog::Accept, QFileDialog::Reject})
        texts.append(save.labelText(label));
    return texts;
}

}  // namespace

class ApplicationSetupTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs before any translation is installed: the texts are Qt's English.
    void a_missing_translation_changes_nothing();
    void qt_texts_read_in_japanese_after_the_set_up();
    void window_carries_the_application_icon();
    void photos_are_the_arguments_qt_leaves_each_a_path();
};

void ApplicationSetupTest::initTestCase() {
    // Whatever language the machine has, the set-up must not depend on it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void ApplicationSetupTest::a_missing_translation_changes_nothing() {
    const QStringList english = qt_texts();
    QCOMPARE(english.first(), QStringLiteral("&Yes"));

    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    QVERIFY(!vistaloom::install_qt_japanese(*qApp, empty.path()));
    QFile broken(empty.filePath(QStringLiteral("qtbase_ja.qm")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a translation");
    broken.close();
    QVERIFY(!vistaloom::install_qt_japanese(*qApp, empty.path()));

    QCOMPARE(qt_texts(), english);
    // The window still opens.
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

void ApplicationSetupTest::qt_texts_read_in_japanese_after_the_set_up() {
    const QStringList english = qt_texts();
    vistaloom::set_up_application(*qApp);
    const QStringList japanese = qt_texts();
    QCOMPARE(japanese.size(), english.size());
    for (qsizetype i = 0; i < japanese.size(); ++i) {
        QVERIFY2(japanese[i] != english[i] && is_japanese(japanese[i]),
                 qPrintable(english[i] + QStringLiteral(" -> ") + japanese[i]));
    }
    // The open dialogs, opened through Qt's static helpers, are Qt's own too.
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
}

void ApplicationSetupTest::window_carries_the_application_icon() {
    vistaloom::set_up_application(*qApp);
    MainWindow window;
    const QIcon icon = window.windowIcon();
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.cacheKey(), QApplication::windowIcon().cacheKey());
    // Drawn, not a placeholder: the SVG renders at every size a desktop asks for.
    for (const int size : {16, 48, 256}) {
        const QImage image = icon.pixmap(size).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY2(image.pixelColor(size / 2, size / 2).alpha() == 255, qPrintable(QString::number(size)));
    }
}

void ApplicationSetupTest::photos_are_the_arguments_qt_leaves_each_a_path() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess child;
    child.setWorkingDirectory(dir.path());
    child.start(QCoreApplication::applicationFilePath(),
                {PRINT_PHOTO_ARGUMENTS, QStringLiteral("-platform"), QStringLiteral("offscreen"),
                 QStringLiteral("a.jpg"), QStringLiteral("-style"), QStringLiteral("windows"),
                 QStringLiteral("写真/b c.HEIC"), QStringLiteral("-reverse"), QStringLiteral("/photos/d.png"),
                 QString(), QStringLiteral("../e.webp"), QStringLiteral("-e.png")});
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitCode(), 0);
    const QStringList lines =
        QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);

    // Qt took its own options and acted on them.
    QCOMPARE(lines.value(0), QStringLiteral("platform offscreen, style windows, right to left"));
    // Every other argument is a path, made absolute against the working
    // folder; an empty one names nothing.
    const QString folder = QFileInfo(dir.path()).absoluteFilePath();
    QCOMPARE(lines.mid(1), (QStringList{folder + "/a.jpg", folder + "/写真/b c.HEIC", "/photos/d.png",
                                        QFileInfo(folder).path() + "/e.webp", folder + "/-e.png"}));
}

namespace {

// The other side of photos_are_the_arguments_qt_leaves_each_a_path: the
// program's own start-up, printing what Qt made of its options and then
// the photos, one a line.
int print_photo_arguments(int argc, char** argv) {
    // The marker goes before Qt sees the arguments.
    std::vector<char*> arguments(argv, argv + argc + 1);  // with the closing null
    arguments.erase(arguments.begin() + 1);
    int count = argc - 1;
    QApplication app(count, arguments.data());
    std::printf("platform %s, style %s, %s\n", QGuiApplication::platformName().toUtf8().constData(),
                QApplication::style()->name().toUtf8().constData(),
                QGuiApplication::isRightToLeft() ? "right to left" : "left to right");
    for (const QString& photo : vistaloom::photo_arguments())
        std::printf("%s\n", photo.toUtf8().constData());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == PRINT_PHOTO_ARGUMENTS)
        return print_photo_arguments(argc, argv);
    QApplication app(argc, argv);
    ApplicationSetupTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "application_setup_test.moc"
