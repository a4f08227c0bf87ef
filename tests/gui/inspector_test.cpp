// SPDX-License-Identifier: GPL-2.0-or-later
// The list's selection through the steps and the inspector bound to it:
// Delete selects the next row, undo and redo select the rows they bring
// back and keep the keyboard's place, a move keeps its row selected, and
// "選択したスライド" edits the selected slides, each edit one step.
#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <functional>
#include <optional>

#include "inspector/caption_look_editor.h"
#include "inspector/motion_editor.h"
#include "support/clip_files.h"
#include "support/dialog_script.h"
#include "support/mouse_drag.h"
#include "support/test_images.h"
#include "support/window_steps.h"
#include "window/main_window.h"

using vistaloom::MainWindow;
using vistaloom::test_support::DialogScript;
using vistaloom::test_support::make_telling_clip;
using vistaloom::test_support::telling_second;
using vistaloom::test_support::write_image;
using namespace vistaloom::test_support;

namespace {

// Paths that need not exist: the list accepts paths as chosen.
QStringList five_paths() { return {"/p/a.png", "/p/b.png", "/p/c.png", "/p/d.png", "/p/e.png"}; }

QString letters(const MainWindow& window) {
    QString listed;
    for (const QString& path : listed_paths(window)) listed += path.at(3);
    return listed;
}

// The selected rows' letters, the current one's in capitals: "bD".
QString selected(const MainWindow& window) {
    QString chosen;
    const vistaloom::SlideSelection& selection = window.photo_list()->selection();
    for (const int row : selection.rows()) {
        const QChar letter = listed_paths(window)[row].at(3);
        chosen += row == selection.current() ? letter.toUpper() : letter;
    }
    return chosen;
}


}  // namespace

class InspectorTest : public QObject {
    Q_OBJECT
private slots:
    void delete_selects_the_next_row_and_undo_the_rows_it_brings_back();
    void a_move_keeps_its_row_selected();
    void the_inspector_edits_the_selected_slides();
    void undoing_typing_shows_the_caption_on_its_slide();
    void the_clip_editor_trims_the_selected_clip_one_step_a_change();
    void the_frames_handles_move_the_points_and_the_row_shows_the_in_point();
    void a_slides_own_caption_look_is_chosen_from_the_menu();
};

void InspectorTest::delete_selects_the_next_row_and_undo_the_rows_it_brings_back() {
    MainWindow window;
    DialogScript dialogs(window);
    window.photo_list()->add_files(five_paths());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QListView& list = photo_view(window);
    list.setFocus();
    select_row(window, 1);
    // Delete again and again removes the rows in turn.
    QTest::keyClick(&list, Qt::Key_Delete);
    QCOMPARE(letters(window), QStringLiteral("acde"));
    QCOMPARE(selected(window), QStringLiteral("C"));
    QTest::keyClick(&list, Qt::Key_Delete);
    QCOMPARE(letters(window), QStringLiteral("ade"));
    QCOMPARE(selected(window), QStringLiteral("D"));
    // The last row's removal selects the new last.
    select_row(window, 2);
    QTest::keyClick(&list, Qt::Key_Delete);
    QCOMPARE(letters(window), QStringLiteral("ad"));
    QCOMPARE(selected(window), QStringLiteral("D"));
    // Several rows at once.
    window.photo_list()->add_files({"/p/f.png", "/p/g.png"});
    select_rows(window, {0, 2});
    QTest::keyClick(&list, Qt::Key_Delete);
    QCOMPARE(letters(window), QStringLiteral("dg"));
    QCOMPARE(selected(window), QStringLiteral("D"));

    // Undone, the rows come back selected, the first current; redone, the
    // next row is selected again. The keys stay with the list throughout.
    undo(window);
    QCOMPARE(letters(window), QStringLiteral("adfg"));
    QCOMPARE(selected(window), QStringLiteral("Af"));
    QVERIFY(list.hasFocus());
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.currentIndex().row(), 1);
    redo(window);
    QCOMPARE(selected(window), QStringLiteral("D"));
    undo(window);
    undo(window);  // the addition: where it was, the new last row
    QCOMPARE(letters(window), QStringLiteral("ad"));
    QCOMPARE(selected(window), QStringLiteral("D"));
    undo(window);
    undo(window);
    QCOMPARE(letters(window), QStringLiteral("acde"));
    QCOMPARE(selected(window), QStringLiteral("C"));
    QVERIFY(list.hasFocus());
    QVERIFY(dialogs.messages.isEmpty());
}

void InspectorTest::a_move_keeps_its_row_selected() {
    MainWindow window;
    DialogScript dialogs(window);
    window.photo_list()->add_files(five_paths());
    select_row(window, 2);
    window.photo_list()->move_up();
    window.photo_list()->move_up();
    QCOMPARE(letters(window), QStringLiteral("cabde"));
    QCOMPARE(selected(window), QStringLiteral("C"));
    window.photo_list()->move_down();
    QCOMPARE(selected(window), QStringLiteral("C"));
    // At an edge nothing moves and no step is made.
    select_row(window, 4);
    const int steps = window.document().undo_stack().count();
    window.photo_list()->move_down();
    QCOMPARE(window.document().undo_stack().count(), steps);
    // Undone, it is selected where it was.
    undo(window);
    QCOMPARE(letters(window), QStringLiteral("cabde"));
    QCOMPARE(selected(window), QStringLiteral("C"));
    undo(window);
    QCOMPARE(selected(window), QStringLiteral("C"));
    QCOMPARE(letters(window), QStringLiteral("acbde"));
}

void InspectorTest::the_inspector_edits_the_selected_slides() {
    MainWindow window;
    DialogScript dialogs(window);
    window.photo_list()->add_files(five_paths());
    vistaloom::InspectorPane& inspector = *window.inspector();
    vistaloom::SecondsEditor& seconds = *inspector.seconds();
    vistaloom::CaptionEditor& caption = *inspector.caption()->editor();
    // Nothing selected: nothing to edit.
    QVERIFY(!seconds.spin()->isEnabled());
    QVERIFY(!seconds.apply_button()->isEnabled());
    QVERIFY(!caption.isEnabled());
    QVERIFY(!inspector.moving_photo()->box()->isEnabled());

    // Several selected: the seconds go to all of them in one step, from the
    // video's seconds; the caption to the current one only.
    window.settings()->seconds()->setValue(5);
    select_rows(window, {1, 3});
    photo_view(window).selectionModel()->setCurrentIndex(photos(window).index(3), QItemSelectionModel::NoUpdate);
    QCOMPARE(seconds.spin()->value(), 5.0);
    QVERIFY(caption.isEnabled());
    const int steps = window.document().undo_stack().count();
    seconds.spin()->setValue(4.5);
    seconds.apply_button()->click();
    QCOMPARE(window.document().undo_stack().count(), steps + 1);
    QCOMPARE(window.document().slides()[1].seconds, std::optional<double>(4.5));
    QCOMPARE(window.document().slides()[3].seconds, std::optional<double>(4.5));
    QVERIFY(!window.document().slides()[2].seconds);
    caption.setPlainText(QStringLiteral("夕暮れ"));
    QCOMPARE(window.document().slides()[3].caption, std::string("夕暮れ"));
    QVERIFY(window.document().slides()[1].caption.empty());
    // Another selection shows its own.
    select_row(window, 1);
    QCOMPARE(seconds.spin()->value(), 4.5);
    QVERIFY(caption.toPlainText().isEmpty());
    seconds.reset_button()->click();
    QVERIFY(!window.document().slides()[1].seconds);
    QCOMPARE(window.edit_menu()->undo_action()->text(), QStringLiteral("元に戻す: 画像の秒数"));
    // The photos themselves show what they hold.
    QCOMPARE(photos(window).index(3).data(vistaloom::PhotoListModel::SecondsTextRole).toString(),
             QStringLiteral("4.5秒"));
    QCOMPARE(photos(window).index(1).data(vistaloom::PhotoListModel::SecondsTextRole).toString(),
             QStringLiteral("既定"));
}

void InspectorTest::undoing_typing_shows_the_caption_on_its_slide() {
    MainWindow window;
    DialogScript dialogs(window);
    window.photo_list()->add_files(five_paths());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    vistaloom::CaptionEditor& caption = *window.inspector()->caption()->editor();
    select_row(window, 2);
    caption.setFocus();
    QTest::keyClicks(&caption, QStringLiteral("sea"));
    select_row(window, 0);
    QVERIFY(caption.toPlainText().isEmpty());
    // The typing undone in one step, with its slide selected again and the
    // caption shown as it is then; the keys stay in the field.
    caption.setFocus();
    QTest::keyClick(&caption, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(selected(window), QStringLiteral("C"));
    QVERIFY(window.document().slides()[2].caption.empty());
    QCOMPARE(caption.toPlainText(), QString());
    QVERIFY(caption.hasFocus());
    redo(window);
    QCOMPARE(caption.toPlainText(), QStringLiteral("sea"));
    QTest::keyClick(&caption, Qt::Key_S);
    QCOMPARE(window.document().slides()[2].caption, std::string("seas"));
}

namespace {

// A photo, then a clip of 10 s that tells its time (second k grey 16 + 20 k).
struct PhotoAndClip {
    QTemporaryDir dir;
    QString photo = write_image(dir, "red.png", 64, 48, Qt::red);
    QString clip = dir.filePath("telling.mp4");
    PhotoAndClip() { make_telling_clip(clip.toStdString(), {10}); }
};

// The second of the telling clip its row's thumbnail shows.
int thumbnail_second(const MainWindow& window, int row) {
    const QImage thumbnail =
        photos(window).index(row).data(Qt::DecorationRole).value<QIcon>().pixmap(64, 64).toImage();
    return telling_second(thumbnail.pixelColor(8, 8).green());
}

}  // namespace

// "開始:" and "終了:" edit the selected clip, and only a clip; each change
// is one step named after its point, kept within the clip and the other
// point; the row shows the part that plays, and the sound can be switched
// off.
void InspectorTest::the_clip_editor_trims_the_selected_clip_one_step_a_change() {
    const PhotoAndClip files;
    MainWindow window;
    DialogScript dialogs(window);
    window.photo_list()->add_files({files.photo, files.clip});
    QVERIFY(wait_until_read(window, files.clip));
    vistaloom::ClipTrimEditor& trim = *window.inspector()->clip_trim();
    QCheckBox& sound = *window.inspector()->clip_sound()->box();
    select_row(window, 0);
    QCOMPARE(trim.clip_row(), -1);
    QVERIFY(!trim.in_spin()->isEnabled());
    QVERIFY(!sound.isEnabled());
    // A photo's inspector holds a photo's editors; a clip's, a clip's.
    QVERIFY(trim.isHidden());
    QVERIFY(window.inspector()->clip_sound()->isHidden());
    QVERIFY(!window.inspector()->motion()->isHidden());
    select_row(window, 1);
    QVERIFY(!trim.isHidden());
    QVERIFY(!window.inspector()->clip_sound()->isHidden());
    QVERIFY(window.inspector()->motion()->isHidden());
    // The clip among the rows selected, the photo current.
    select_rows(window, {0, 1});
    QCOMPARE(trim.clip_row(), 1);
    QVERIFY(!trim.isHidden());
    QVERIFY(trim.in_spin()->isEnabled());
    QCOMPARE(trim.in_spin()->value(), 0.0);
    QCOMPARE(trim.out_spin()->value(), 10.0);
    QCOMPARE(photos(window).index(1).data(vistaloom::PhotoListModel::SecondsTextRole).toString(),
             QStringLiteral("動画の長さ"));

    struct Case {
        const char* what;
        std::function<void()> change;
        std::optional<double> in, out;
        const char* step;
        const char* shown;  // the row's words
    };
    const std::vector<Case> cases = {
        {"in point", [&] { trim.in_spin()->setValue(2); }, 2.0, {}, "動画の開始", "2.0秒〜"},
        {"out point", [&] { trim.out_spin()->setValue(5.5); }, 2.0, 5.5, "動画の終了", "2.0〜5.5秒"},
        {"an in point past the out point stops before it", [&] { trim.set_in(7); }, 5.4, 5.5, "動画の開始",
         "5.4〜5.5秒"},
        {"an out point before the in point stops after it", [&] { trim.set_out(1); }, 5.4, 5.5, "", ""},
        {"the start again is no in point", [&] { trim.set_in(0); }, {}, 5.5, "動画の開始", "0.0〜5.5秒"},
        {"the end is no out point", [&] { trim.set_out(12); }, {}, {}, "動画の終了", "動画の長さ"},
    };
    for (const Case& c : cases) {
        const int steps = window.document().undo_stack().count();
        c.change();
        const vistaloom::Slide& clip = window.document().slides()[1];
        QVERIFY2(clip.clip_in == c.in && clip.clip_out == c.out, c.what);
        QVERIFY2(trim.in_spin()->value() == c.in.value_or(0) && trim.out_spin()->value() == c.out.value_or(10), c.what);
        const bool step = *c.step != '\0';
        QVERIFY2(window.document().undo_stack().count() == steps + (step ? 1 : 0), c.what);
        if (!step) continue;
        QVERIFY2(window.edit_menu()->undo_action()->text() == QStringLiteral("元に戻す: ") + QString::fromUtf8(c.step),
                 c.what);
        QVERIFY2(photos(window).index(1).data(vistaloom::PhotoListModel::SecondsTextRole).toString() ==
                     QString::fromUtf8(c.shown),
                 c.what);
    }
    // Undone step by step, each point comes back as it was.
    undo(window);
    QCOMPARE(window.document().slides()[1].clip_out, std::optional<double>(5.5));
    undo(window);
    QCOMPARE(window.document().slides()[1].clip_in, std::optional<double>(5.4));
    QCOMPARE(trim.in_spin()->value(), 5.4);

    QVERIFY(sound.isEnabled());
    QVERIFY(sound.isChecked());
    sound.click();
    QVERIFY(!window.document().slides()[1].clip_sound);
    QCOMPARE(window.edit_menu()->undo_action()->text(), QStringLiteral("元に戻す: 動画の音声"));
    QVERIFY(window.document().slides()[0].clip_sound);
    QVERIFY(dialogs.messages.isEmpty());
}

// The strip shows the clip's frames; its out handle dragged is the out
// point in tenths, one step; the list's thumbnail is the frame at the in
// point, read again when it moves.
void InspectorTest::the_frames_handles_move_the_points_and_the_row_shows_the_in_point() {
    const PhotoAndClip files;
    MainWindow window;
    DialogScript dialogs(window);
    window.resize(1280, 800);
    window.show();
    window.photo_list()->add_files({files.photo, files.clip});
    QVERIFY(wait_until_read(window, files.clip));
    QCOMPARE(thumbnail_second(window, 1), 0);
    vistaloom::ClipTrimEditor& trim = *window.inspector()->clip_trim();
    vistaloom::ClipFrameStrip& strip = *trim.frames();
    QSignalSpy shown(&strip, &vistaloom::ClipFrameStrip::frames_shown);
    select_row(window, 1);
    QVERIFY(shown.wait(30000));
    QCOMPARE(strip.frame_count(), vistaloom::ClipFrameStrip::FRAME_COUNT);

    const int steps = window.document().undo_stack().count();
    const int y = strip.height() / 2;
    const int from = static_cast<int>(std::lround(strip.x_of(10))) - 1;
    const int to = static_cast<int>(std::lround(strip.x_of(8)));
    drag_with_mouse(strip, QPoint(from, y), QPoint(to, y));
    const double out = *window.document().slides()[1].clip_out;
    QVERIFY2(std::abs(out - 8) < 0.15, std::to_string(out).c_str());
    QCOMPARE(std::round(out * 10), out * 10);
    QCOMPARE(window.document().undo_stack().count(), steps + 1);
    // A press away from both handles moves nothing.
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(static_cast<int>(strip.x_of(4)), y));
    QCOMPARE(window.document().undo_stack().count(), steps + 1);

    QSignalSpy changed(&window.statuses(), &vistaloom::PhotoStatuses::status_changed);
    trim.set_in(3.5);
    QVERIFY(changed.wait(30000));
    QCOMPARE(thumbnail_second(window, 1), 3);
    undo(window);
    QVERIFY(changed.wait(30000));
    QCOMPARE(thumbnail_second(window, 1), 0);
}

QTEST_MAIN(InspectorTest)
// The selected slides take each choice made in the menu as one step, over
// the video's; "既定" gives them the video's again; the button names the
// first selected slide's own choices.
void InspectorTest::a_slides_own_caption_look_is_chosen_from_the_menu() {
    using vistaloom::CaptionChoice;
    MainWindow window;
    DialogScript dialogs(window);
    window.photo_list()->add_files(five_paths());
    vistaloom::CaptionLookEditor& look = *window.inspector()->caption_look();
    QVERIFY(!look.button()->isEnabled());

    select_rows(window, {1, 3});
    QVERIFY(look.button()->isEnabled());
    QCOMPARE(look.button()->text(), QStringLiteral("既定"));
    const int steps = window.document().undo_stack().count();
    look.action(CaptionChoice::look, static_cast<int>(vistaloom::CaptionLook::band))->trigger();
    look.action(CaptionChoice::direction, static_cast<int>(vistaloom::CaptionDirection::vertical))->trigger();
    QCOMPARE(window.document().undo_stack().count(), steps + 2);
    QCOMPARE(window.edit_menu()->undo_action()->text(), QStringLiteral("元に戻す: キャプションの見た目"));
    for (const int row : {1, 3}) {
        const vistaloom::CaptionStyleChoice& own = window.document().slides()[static_cast<std::size_t>(row)].caption_style;
        QCOMPARE(own.look, std::optional(vistaloom::CaptionLook::band));
        QCOMPARE(own.direction, std::optional(vistaloom::CaptionDirection::vertical));
        QVERIFY(!own.position && !own.size && !own.font);
    }
    QVERIFY(window.document().slides()[2].caption_style == vistaloom::CaptionStyleChoice{});
    QCOMPARE(look.button()->text(), QStringLiteral("帯・縦書き"));
    QVERIFY(look.action(CaptionChoice::look, static_cast<int>(vistaloom::CaptionLook::band))->isChecked());

    // Another slide shows its own: none.
    select_row(window, 2);
    QCOMPARE(look.button()->text(), QStringLiteral("既定"));
    QVERIFY(look.action(CaptionChoice::look, vistaloom::NO_CAPTION_CHOICE)->isChecked());
    // Back to the video's, and a step undone shows the slide as it was.
    select_row(window, 1);
    look.action(CaptionChoice::look, vistaloom::NO_CAPTION_CHOICE)->trigger();
    QCOMPARE(window.document().slides()[1].caption_style.look, std::nullopt);
    QCOMPARE(look.button()->text(), QStringLiteral("縦書き"));
    undo(window);
    QCOMPARE(look.button()->text(), QStringLiteral("帯・縦書き"));
}

#include "inspector_test.moc"
