// SPDX-License-Identifier: GPL-2.0-or-later
// Captions in the window: the field's limits however text arrives (typed,
// committed by an input method, pasted), which photo it edits, the caption
// and the date stamp reaching the run, and the start of a caption in its row.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListView>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

#include "inspector/caption_editor.h"
#include "window/main_window.h"
#include "support/window_steps.h"
#include "panes/photo_row_delegate.h"
#include "support/dialog_script.h"
#include "support/test_images.h"
#include <vistaloom/caption_text.h>

using vistaloom::CaptionEditor;
using vistaloom::MainWindow;
using vistaloom::PhotoListModel;
using vistaloom::PhotoRowDelegate;
using vistaloom::test_support::DialogScript;
using vistaloom::test_support::write_image;
using namespace vistaloom::test_support;

namespace {

// Drives a caption field with made-up key presses, input method events and clipboard pastes, and
// compares the text it ends up with. The first tests use a CaptionEditor alone and check its
// limits of 200 characters and three lines; enter() gives each way of input the same text, so one
// table serves them all. Later tests put the field in a MainWindow, where the selection decides
// which photo it writes to, and read the result back from the photo list, from the request of a
// started run, or from the pixels of a painted row.
enum class Input { typed, committed, pasted };

// One key press with `text`, as a keyboard gives it; "\n" is the Return key.
void press(QWidget& widget, const QString& text) {
    // The Return key carries "\r" as its text, not "\n", so the event is given both the key and
    // that text. Other characters go by their text alone, under Key_unknown.
    const bool line_break = text == QStringLiteral("\n");
    const Qt::Key key = line_break                    ? Qt::Key_Return
                        : text == QStringLiteral("\t") ? Qt::Key_Tab
                                                      : Qt::Key_unknown;
    QKeyEvent down(QEvent::KeyPress, key,
                   Qt::NoModifier, line_break ? QStringLiteral("\r") : text);
    // sendEvent() delivers at once and straight to the widget, so the field needs neither focus
    // nor a visible window, and the result can be read on the next line.
    QApplication::sendEvent(&widget, &down);
}

// `text` arriving in the field at its cursor the way `input` brings it.
void enter(CaptionEditor& editor, Input input, const QString& text) {
    switch (input) {
    case Input::typed:
        // Going by code points keeps an emoji together: it arrives as one key press holding both
        // of its UTF-16 units.
        for (const char32_t c : text.toStdU32String()) press(editor, QString::fromUcs4(&c, 1));
        break;
    case Input::committed: {
        // A composition first, then the text it becomes.
        QInputMethodEvent composing(text, {});
        // Composed text is shown at the cursor but is not part of the document until it is
        // committed.
        QApplication::sendEvent(&editor, &composing);
        // A default event has an empty composition, so sending it with a commit string ends the
        // composition and inserts the text in one step.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(&editor, &commit);
        break;
    }
    case Input::pasted:
        QApplication::clipboard()->setText(text);
        editor.paste();
        break;
    }
}

QString repeated(const QString& text, int times) {
    return text.repeated(times);
}

std::size_t counted(const QString& text) {
    // toStdString() gives UTF-8, the form in which the caption is counted.
    return vistaloom::caption_length(text.toStdString());
}

QModelIndex row_index(MainWindow& window, int row) {
    return photos(window).index(row);
}

void select_only(MainWindow& window, int row) {
    // Setting the current index also selects the row, and the field needs both before it can be
    // edited.
    photo_view(window).setCurrentIndex(row_index(window, row));
}

}  // namespace

// Lets the enum be stored in a QVariant, which the test table's columns and QFETCH use. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Input)

class CaptionEditorTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data: that one fills the
    // table, then the test runs once for each row.
    void keeps_to_the_limits_data();
    void keeps_to_the_limits();
    void a_typed_line_break_past_the_third_line_goes_nowhere();
    void composition_is_left_to_the_input_method();
    void edits_the_current_selected_photo();
    void typed_caption_and_date_stamp_reach_the_run();
    void row_line_of_a_caption_data();
    void row_line_of_a_caption();
    void row_shows_the_start_of_its_caption();
};

// Values are streamed into a row in the order in which the columns are added here, and their types
// must match.
void CaptionEditorTest::keeps_to_the_limits_data() {
    QTest::addColumn<QString>("before");  // in the field, the cursor at its end
    QTest::addColumn<Input>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // One string fills the field exactly and the other leaves room for one character, so the rows
    // below meet the limit from both sides.
    const QString full = repeated(QStringLiteral("あ"), 200);
    const QString almost = repeated(QStringLiteral("あ"), 199);
    for (const auto& [name, input] : {std::pair{"typed", Input::typed},
                                      std::pair{"committed", Input::committed},
                                      std::pair{"pasted", Input::pasted}}) {
        const QByteArray how(name);
        QTest::newRow(how + ", within the limits")
            << QStringLiteral("京都") << input << QStringLiteral("にて 2023") << QStringLiteral("京都にて 2023");
        // Only the first of the two characters fits: 199 + 1 = 200, and the second is dropped
        // while the first is kept.
        QTest::newRow(how + ", past 200 characters")
            << almost << input << QStringLiteral("いう") << almost + QStringLiteral("い");
        QTest::newRow(how + ", at 200 characters")
            << full << input << QStringLiteral("x") << full;
        // An emoji is one character of the count and never split in two.
        QTest::newRow(how + ", an emoji past the limit")
            << almost << input << QStringLiteral("😀😀") << almost + QStringLiteral("😀");
        // The literal is split because a hex escape takes in as many hex digits as follow, and "c"
        // and "d" are hex digits. The tab, U+0001, U+007F and U+0080 all vanish and the letters
        // around them stay.
        QTest::newRow(how + ", control characters")
            << QString() << input << QStringLiteral("a\tb\x01" "c\x7f" "d\u0080e") << QStringLiteral("abcde");
    }
    QTest::newRow("pasted, five lines") << QString() << Input::pasted
                                        << QStringLiteral("一\n二\n三\n四\n五") << QStringLiteral("一\n二\n三");
    // "\r\n" counts as one break, and a lone "\r" and U+2028 as one each. All become "\n", and the
    // text from the third break on is cut.
    QTest::newRow("pasted, breaks of every kind")
        << QStringLiteral("一") << Input::pasted << QStringLiteral("\r\n二\r三\u2028四")
        << QStringLiteral("一\n二\n三");
    // The paste is cut, not refused: what comes before the break still joins the third line.
    QTest::newRow("pasted, a fourth line after three")
        << QStringLiteral("一\n二\n三") << Input::pasted << QStringLiteral("と\n四")
        << QStringLiteral("一\n二\n三と");
    QTest::newRow("pasted, 300 characters") << QString() << Input::pasted
                                            << repeated(QStringLiteral("い"), 300)
                                            << repeated(QStringLiteral("い"), 200);
    QTest::newRow("typed, a break on the second line")
        << QStringLiteral("一\n二") << Input::typed << QStringLiteral("\n三") << QStringLiteral("一\n二\n三");
}

void CaptionEditorTest::keeps_to_the_limits() {
    QFETCH(QString, before);
    QFETCH(Input, input);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    CaptionEditor editor;
    editor.setPlainText(before);
    // enter() writes at the cursor, and the expected texts have the new part at the end.
    editor.moveCursor(QTextCursor::End);
    enter(editor, input, text);
    QCOMPARE(editor.toPlainText(), expected);
    // Checked apart from the text, with the caption's own count: 199 characters and an emoji are
    // 200 characters but 201 UTF-16 units.
    QVERIFY(counted(editor.toPlainText()) <= vistaloom::MAX_CAPTION_CHARACTERS);
}

void CaptionEditorTest::a_typed_line_break_past_the_third_line_goes_nowhere() {
    CaptionEditor editor;
    editor.setPlainText(QStringLiteral("一\n二\n三"));
    // Wherever the cursor stands, the third line is the last.
    for (const auto place : {QTextCursor::Start, QTextCursor::End}) {
        editor.moveCursor(place);
        press(editor, QStringLiteral("\n"));
        QCOMPARE(editor.toPlainText(), QStringLiteral("一\n二\n三"));
    }
    // A selection holding a break makes room for one.
    editor.selectAll();
    // The selection held two breaks and is replaced by one, so the field is left with two empty
    // lines.
    press(editor, QStringLiteral("\n"));
    QCOMPARE(editor.toPlainText(), QStringLiteral("\n"));

    // So does a full field's selection for as much as it held.
    editor.setPlainText(repeated(QStringLiteral("あ"), 200));
    // textCursor() returns a copy, so the selection takes effect only with setTextCursor() below.
    // It covers the last two characters, which leaves 198 and room for two of the three pasted.
    QTextCursor last = editor.textCursor();
    last.movePosition(QTextCursor::End);
    last.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 2);
    editor.setTextCursor(last);
    enter(editor, Input::pasted, QStringLiteral("いうえ"));
    QCOMPARE(editor.toPlainText(), repeated(QStringLiteral("あ"), 198) + QStringLiteral("いう"));
}

void CaptionEditorTest::composition_is_left_to_the_input_method() {
    CaptionEditor editor;
    editor.setPlainText(repeated(QStringLiteral("あ"), 200));
    editor.moveCursor(QTextCursor::End);
    // A full field still lets the composition show; only what it commits is cut.
    QInputMethodEvent composing(QStringLiteral("きょうと"), {});
    QApplication::sendEvent(&editor, &composing);
    // The surrounding text is the field's own text without the composition, so it still has 200
    // characters while the composition shows.
    QCOMPARE(editor.inputMethodQuery(Qt::ImSurroundingText).toString(),
             repeated(QStringLiteral("あ"), 200));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("京都"));
    QApplication::sendEvent(&editor, &commit);
    QCOMPARE(editor.toPlainText(), repeated(QStringLiteral("あ"), 200));

    // With room, a composition changes nothing until it is committed.
    editor.clear();
    QInputMethodEvent composing_again(QStringLiteral("きょうと"), {});
    QApplication::sendEvent(&editor, &composing_again);
    // toPlainText() leaves the composition out as well, so the caption does not change while the
    // user is still choosing characters.
    QVERIFY(editor.toPlainText().isEmpty());
    QInputMethodEvent commit_again;
    commit_again.setCommitString(QStringLiteral("京都"));
    QApplication::sendEvent(&editor, &commit_again);
    QCOMPARE(editor.toPlainText(), QStringLiteral("京都"));
}

void CaptionEditorTest::edits_the_current_selected_photo() {
    MainWindow window;
    window.photo_list()->add_files({"/p/a.png", "/p/b.png", "/p/c.png"});
    CaptionEditor* editor = window.inspector()->caption()->editor();
    // Reads the caption from the photo list, not from the field, which shows that the edit has
    // reached the model.
    const auto caption = [&](int row) {
        return row_index(window, row).data(PhotoListModel::CaptionRole).toString();
    };
    QVERIFY(!editor->isEnabled());

    select_only(window, 1);
    QVERIFY(editor->isEnabled());
    enter(*editor, Input::typed, QStringLiteral("京都にて"));
    QCOMPARE(caption(1), QStringLiteral("京都にて"));
    QCOMPARE(caption(0), QString());

    // Another photo shows its own caption, and showing it changes nothing.
    select_only(window, 0);
    // Loading a photo's caption changes the field's text too. Were that taken for an edit, the
    // empty text would end up in row 1.
    QVERIFY(editor->toPlainText().isEmpty());
    QCOMPARE(caption(1), QStringLiteral("京都にて"));
    select_only(window, 1);
    QCOMPARE(editor->toPlainText(), QStringLiteral("京都にて"));

    // Several selected: the current one only.
    photo_view(window).selectAll();
    QCOMPARE(photo_view(window).currentIndex().row(), 1);
    // Nothing moves the cursor here, so the expected "!" at the end also requires that showing a
    // caption leaves the cursor behind its last character.
    enter(*editor, Input::pasted, QStringLiteral("!"));
    QCOMPARE(caption(1), QStringLiteral("京都にて!"));
    QCOMPARE(caption(0), QString());
    QCOMPARE(caption(2), QString());

    // The caption stays with its photo when it moves.
    photo_view(window).setCurrentIndex(row_index(window, 1));
    window.photo_list()->move_up();
    enter(*editor, Input::typed, QStringLiteral("?"));
    QCOMPARE(caption(0), QStringLiteral("京都にて!?"));
    QCOMPARE(listed_paths(window)[0], QStringLiteral("/p/b.png"));

    // The current photo not selected, removed, or the list cleared: no caption to edit.
    photo_view(window).selectionModel()->select(row_index(window, 0), QItemSelectionModel::Deselect);
    QVERIFY(!editor->isEnabled());
    photo_view(window).setCurrentIndex(row_index(window, 0));
    window.photo_list()->remove_selected();
    QCOMPARE(window.document().slide_count(), 2);
    QVERIFY(editor->toPlainText().isEmpty());
    // Row 0 is now another photo, since the captioned one was removed, and selecting it makes the
    // field usable again.
    photo_view(window).setCurrentIndex(row_index(window, 0));
    QVERIFY(editor->isEnabled());
    window.photo_list()->clear();
    QVERIFY(!editor->isEnabled());
    QVERIFY(editor->toPlainText().isEmpty());
}

void CaptionEditorTest::typed_caption_and_date_stamp_reach_the_run() {
    QTemporaryDir dir;
    // Real image files are written here because a run is started on them, while the tests that
    // only list photos get by with made-up paths.
    const QStringList images = {write_image(dir, "a.png", 90, 160), write_image(dir, "b.png", 90, 160)};
    for (const bool date_stamp : {false, true}) {
        MainWindow window;
        DialogScript dialogs(window);
        window.photo_list()->add_files(images);
        select_only(window, 1);
        // The text covers a line break, sent as the Return key, and an emoji, so both have to
        // survive the way into the request.
        enter(*window.inspector()->caption()->editor(), Input::typed, QStringLiteral("春の\n京都 🌸"));
        window.settings()->date_stamp()->setChecked(date_stamp);
        // The answer to the save dialog must be in place before generate_video() asks for it.
        dialogs.save_file_answers = {dir.filePath("out.mp4")};

        window.run()->generate_video();
        QVERIFY(window.run()->worker());
        // Only the request matters here, so the run is cancelled at once and no finished video is
        // waited for. The request is read from the worker afterwards.
        window.run()->worker()->cancel();
        const vistaloom::Slideshow& show = window.run()->worker()->request.slideshow;
        QCOMPARE(show.slides.at(0).caption, std::string());
        QCOMPARE(show.slides.at(1).caption, std::string("春の\n京都 🌸"));
        QCOMPARE(show.date_stamp, date_stamp);
    }
}

void CaptionEditorTest::row_line_of_a_caption_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expected");  // with room enough
    QTest::newRow("one line") << QStringLiteral("京都で撮った春の写真")
                              << QStringLiteral("京都で撮った春の写真");
    QTest::newRow("three lines") << QStringLiteral("春の\n京都\nにて")
                                 << QStringLiteral("春の 京都 にて");
}

void CaptionEditorTest::row_line_of_a_caption() {
    QFETCH(QString, caption);
    QFETCH(QString, expected);
    const QFontMetrics metrics(QApplication::font());
    QCOMPARE(PhotoRowDelegate::caption_line(caption, metrics, 2000), expected);

    // Narrower than the caption: its start, ending in "…", within the width.
    const int narrow = metrics.horizontalAdvance(expected) * 2 / 3;
    const QString cut = PhotoRowDelegate::caption_line(caption, metrics, narrow);
    QVERIFY(cut.endsWith(QStringLiteral("…")));
    // chopped(1) takes off the "…"; what is left must be the start of the one-line form, so line
    // breaks turn into spaces in the shortened text too.
    QVERIFY(expected.startsWith(cut.chopped(1)));
    QVERIFY(cut.size() > 1);
    QVERIFY(metrics.horizontalAdvance(cut) <= narrow);
}

void CaptionEditorTest::row_shows_the_start_of_its_caption() {
    MainWindow window;
    window.photo_list()->add_files({"/p/a.png", "/p/b.png"});
    window.resize(900, 800);
    // The window has to be shown and laid out before the row rectangles and the grabbed images
    // mean anything.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QListView* view = &photo_view(window);
    const QRect first = view->visualRect(row_index(window, 0));
    const QRect second = view->visualRect(row_index(window, 1));
    // Rows are tall enough for the name over the caption.
    QVERIFY(first.height() >= 2 * view->fontMetrics().height());

    // Both pictures are taken from the same viewport with nothing but the caption changed in
    // between, so a differing pixel comes from the caption.
    const QImage plain = view->viewport()->grab().toImage();
    set_caption(window, 0, QStringLiteral("京都にて\n2023年"));
    const QImage captioned = view->viewport()->grab().toImage();
    const auto same = [&](const QRect& area) {
        return plain.copy(area) == captioned.copy(area);
    };
    // Only the captioned row changes, and its lower half gains the text.
    QVERIFY(same(second));
    // Starts two pixels below the centre and stays inside the row. For a 40-pixel row at the top,
    // the centre is 19 and the area runs from 21 to 38.
    const QRect lower_half(first.left(), first.center().y() + 2, first.width(), first.height() / 2 - 2);
    QVERIFY(!same(lower_half));
}

QTEST_MAIN(CaptionEditorTest)
#include "caption_editor_test.moc"
