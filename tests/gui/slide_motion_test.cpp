// SPDX-License-Identifier: GPL-2.0-or-later
// The selected slides' motion and join in the inspector and the player:
// each edit one step that undoes alone; a custom path's views dragged,
// resized and pointed over the photo in the player, its ends shown there;
// a join played alone; a pan too fast for the eye noted.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <functional>

#include "inspector/motion_editor.h"
#include "inspector/transition_editor.h"
#include "player/view_path_overlay.h"
#include "support/dialog_script.h"
#include "support/test_images.h"
#include "support/window_steps.h"

using vistaloom::MainWindow;
using vistaloom::MotionEditor;
using vistaloom::PhotoView;
using vistaloom::Slide;
using vistaloom::SlideTransition;
using vistaloom::TransitionEditor;
using vistaloom::TransitionKind;
using vistaloom::ViewPath;
using vistaloom::ViewPathOverlay;
using vistaloom::ZoomType;
using namespace vistaloom::test_support;

namespace {

// The item of `combo` whose data is `data`, chosen as a click on it does.
void choose(QComboBox* combo, int data) {
    const int index = combo->findData(data);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}


// Three wide photos that the player can plan and the overlay read.
QStringList three_photos(const QTemporaryDir& dir) {
    return {write_image(dir, QStringLiteral("a.png"), 800, 300, Qt::red),
            write_image(dir, QStringLiteral("b.png"), 800, 300, Qt::green),
            write_image(dir, QStringLiteral("c.png"), 800, 300, Qt::blue)};
}

// Waits until the player plays the document as it stands.
bool planned(MainWindow& window) {
    vistaloom::PlayerPane& player = *window.player();
    QSignalSpy taken(&player, &vistaloom::PlayerPane::plan_taken);
    for (int tries = 0; tries < 20; ++tries) {
        if (player.current_plan() && player.current_plan()->slideshow() == window.document().slideshow() &&
            !player.planning())
            return true;
        taken.wait(1000);
    }
    return false;
}

}  // namespace

class SlideMotionTest : public QObject {
    Q_OBJECT
private slots:
    void each_edit_is_one_step_that_undoes_alone();
    void the_views_are_edited_over_the_photo_in_the_player();
    void the_path_s_ends_and_a_join_play_in_the_player();
    void a_pan_too_fast_for_the_eye_is_noted();
};

void SlideMotionTest::each_edit_is_one_step_that_undoes_alone() {
    MainWindow window;
    DialogScript dialogs(window);
    window.photo_list()->add_files({"/p/a.png", "/p/b.png", "/p/c.png", "/p/d.mp4"});
    MotionEditor& motion = *window.inspector()->motion();
    TransitionEditor& transition = *window.inspector()->transition();
    // Nothing selected: nothing to edit.
    QVERIFY(!motion.combo()->isEnabled());
    QVERIFY(!transition.combo()->isEnabled());
    select_rows(window, {0, 2});
    using Motion = MotionEditor::Motion;
    using Choice = SlideTransition::Choice;
    const ViewPath first_custom{{0.5, 0.5, 1}, PhotoView{0.5, 0.5, 1.25}};
    struct Case {
        const char* label;
        std::function<void()> act;
        std::function<void(Slide&)> change;  // what each selected slide gets
        QString step;
    };
    const std::vector<Case> cases = {
        {"zoom in", [&] { choose(motion.combo(), int(Motion::zoom_in)); }, [](Slide& s) { s.zoom = ZoomType::in; },
         "動き"},
        {"zoom out", [&] { choose(motion.combo(), int(Motion::zoom_out)); },
         [](Slide& s) { s.zoom = ZoomType::out; }, "動き"},
        {"no zoom", [&] { choose(motion.combo(), int(Motion::none)); }, [](Slide& s) { s.zoom = ZoomType::none; },
         "動き"},
        {"custom", [&] { choose(motion.combo(), int(Motion::custom)); },
         [&](Slide& s) {
             s.zoom.reset();
             s.view = first_custom;
         },
         "動き"},
        {"swapped, on the current photo", [&] { motion.swap_button()->click(); }, nullptr, "動きの枠"},
        {"back to the random choice", [&] { choose(motion.combo(), int(Motion::automatic)); },
         [](Slide& s) {
             s.zoom.reset();
             s.view.reset();
         },
         "動き"},
        {"a curtain", [&] { choose(transition.combo(), int(TransitionKind::curtain)); },
         [](Slide& s) { s.transition = {Choice::chosen, TransitionKind::curtain}; }, "次へのトランジション"},
        {"longer", [&] { transition.seconds_spin()->setValue(1.5); }, [](Slide& s) { s.transition.seconds = 1.5; },
         "トランジションの長さ"},
        {"a cut", [&] { choose(transition.combo(), -1); },
         [](Slide& s) { s.transition = {Choice::cut, TransitionKind::crossfade, s.transition.seconds}; },
         "次へのトランジション"},
        {"the interval's", [&] { choose(transition.combo(), -2); },
         [](Slide& s) { s.transition.choice = Choice::automatic; }, "次へのトランジション"},
    };
    for (const Case& c : cases) {
        // A step redone selects the rows it changed.
        select_rows(window, {0, 2});
        const std::vector<Slide> before = window.document().slides();
        std::vector<Slide> expected = before;
        if (c.change) {
            c.change(expected[0]);
            c.change(expected[2]);
        } else {
            // The current photo's views swapped.
            const ViewPath& views = *expected[0].view;
            expected[0].view = ViewPath{views.end(), views.from};
        }
        const int steps = window.document().undo_stack().count();
        c.act();
        QVERIFY2(window.document().slides() == expected, c.label);
        QCOMPARE(window.document().undo_stack().count(), steps + 1);
        QCOMPARE(undo_text(window), QStringLiteral("元に戻す: ") + c.step);
        window.edit_menu()->undo_action()->trigger();
        QVERIFY2(window.document().slides() == before, c.label);
        window.edit_menu()->redo_action()->trigger();
        QVERIFY2(window.document().slides() == expected, c.label);
    }
    // The length's steps close together are one.
    const int steps = window.document().undo_stack().count();
    transition.seconds_spin()->stepUp();
    transition.seconds_spin()->stepUp();
    QCOMPARE(window.document().undo_stack().count(), steps + 1);
    QCOMPARE(window.document().slides()[0].transition.seconds, 1.7);
    // A clip plays as it is; the video's last slide leads into nothing.
    select_row(window, 3);
    QVERIFY(!motion.combo()->isEnabled());
    QVERIFY(!transition.combo()->isEnabled());
    select_row(window, 2);
    QCOMPARE(transition.combo()->currentData().toInt(), -2);
    QCOMPARE(motion.combo()->currentData().toInt(), int(Motion::automatic));
}

void SlideMotionTest::the_views_are_edited_over_the_photo_in_the_player() {
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);
    window.photo_list()->add_files(three_photos(dir));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MotionEditor& motion = *window.inspector()->motion();
    ViewPathOverlay& overlay = *window.player()->view_editor();
    select_row(window, 1);
    QVERIFY(!window.player()->editing_views());
    QSignalSpy read(&overlay, &ViewPathOverlay::photo_read);
    choose(motion.combo(), int(MotionEditor::Motion::custom));
    // A path just given is shown to edit, over its photo once read.
    QVERIFY(motion.edit_box()->isChecked());
    QVERIFY(window.player()->editing_views());
    QVERIFY(read.wait(5000));
    QVERIFY(overlay.has_photo());
    const auto views = [&] { return *window.document().slides()[1].view; };
    // The photo's width in the widget: fractions of it follow the pointer.
    const double across = overlay.widget_point(1, 0).x() - overlay.widget_point(0, 0).x();

    // Dragged 40 pixels right and 40 up: the end view moves with it, one
    // step, but not past the photo's top: 240 of its 300 rows high at
    // 1.25 ×, its centre stops at row 120.
    int steps = window.document().undo_stack().count();
    const QPoint grip = overlay.view_rect(views().end()).center().toPoint();
    QTest::mousePress(&overlay, Qt::LeftButton, {}, grip);
    QTest::mouseMove(&overlay, grip + QPoint(20, -20));
    QTest::mouseMove(&overlay, grip + QPoint(40, -40));
    QTest::mouseRelease(&overlay, Qt::LeftButton, {}, grip + QPoint(40, -40));
    QCOMPARE(window.document().undo_stack().count(), steps + 1);
    QCOMPARE(undo_text(window), QStringLiteral("元に戻す: 動きの枠"));
    QVERIFY(std::abs(views().end().x - (0.5 + 40 / across)) < 0.01);
    QCOMPARE(views().end().y, 0.4);
    QCOMPARE(views().from, (PhotoView{0.5, 0.5, 1}));

    // The wheel over the start view enlarges it, one step once it stops.
    steps = window.document().undo_stack().count();
    QSignalSpy edited(&overlay, &ViewPathOverlay::views_edited);
    const QPointF over_start = overlay.view_rect(views().from).topLeft() + QPointF(15, 40);
    QWheelEvent wheel(over_start, overlay.mapToGlobal(over_start), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&overlay, &wheel);
    QVERIFY(edited.wait(2000));
    QCOMPARE(window.document().undo_stack().count(), steps + 1);
    QVERIFY(std::abs(views().from.scale - 1.21) < 1e-9);

    // A click with Alt: the zoom goes to that point.
    steps = window.document().undo_stack().count();
    QTest::mouseClick(&overlay, Qt::LeftButton, Qt::AltModifier, overlay.widget_point(0.75, 0.5).toPoint());
    QCOMPARE(window.document().undo_stack().count(), steps + 1);
    QVERIFY(std::abs(views().end().x - 0.75) < 0.01);

    // Undone, the overlay shows the views as they were.
    const ViewPath before_click = views();
    window.edit_menu()->undo_action()->trigger();
    QCOMPARE(overlay.views(), views());
    QVERIFY(!(views() == before_click));

    // Another photo without a path: the frames again; back on this one,
    // its views, until "枠を編集" is taken off.
    select_row(window, 0);
    QVERIFY(!window.player()->editing_views());
    select_row(window, 1);
    QVERIFY(window.player()->editing_views());
    motion.edit_box()->click();
    QVERIFY(!window.player()->editing_views());
    motion.edit_box()->click();
    QVERIFY(window.player()->editing_views());
    // Playing shows the frames, and the box says so.
    QVERIFY(planned(window));
    window.player()->play();
    QVERIFY(!window.player()->editing_views());
    QVERIFY(!motion.edit_box()->isChecked());
    window.player()->pause();
}

void SlideMotionTest::the_path_s_ends_and_a_join_play_in_the_player() {
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);
    window.photo_list()->add_files(three_photos(dir));
    window.settings()->seconds()->setValue(3);
    select_row(window, 1);
    choose(window.inspector()->motion()->combo(), int(MotionEditor::Motion::custom));
    TransitionEditor& transition = *window.inspector()->transition();
    choose(transition.combo(), int(TransitionKind::flash));
    transition.seconds_spin()->setValue(0.5);
    QVERIFY(planned(window));
    vistaloom::PlayerPane& player = *window.player();
    // The plan plays the path at once, and the join the slide chose.
    const vistaloom::RenderPlan& plan = player.current_plan()->choices();
    QCOMPARE(plan.images[1].view, window.document().slides()[1].view);
    QCOMPARE(plan.transitions[1].kind, TransitionKind::flash);
    QCOMPARE(plan.transitions[1].frames, 12);
    // Slide 2 alone: after the 1 s transition into it, before the 0.5 s
    // one out of it (from 2:20 + 6 frames to 2:12 − 1 frame, at 24 frames
    // a second: 3 s slides, the joins at 72 and 144).
    MotionEditor& motion = *window.inspector()->motion();
    motion.start_button()->click();
    QVERIFY(!player.editing_views());
    QCOMPARE(player.slider->value(), 72 - 12 + 24);
    motion.end_button()->click();
    QCOMPARE(player.slider->value(), 144 - 6 - 1);

    // The join alone: from a second before the transition to a second after.
    QSignalSpy ended(&player, &vistaloom::PlayerPane::range_played);
    transition.play_button()->click();
    QVERIFY(player.playing());
    QVERIFY(ended.wait(10000));
    QVERIFY(!player.playing());
    QCOMPARE(player.slider->value(), 144 - 6 + 12 + 24);
}

void SlideMotionTest::a_pan_too_fast_for_the_eye_is_noted() {
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);
    window.photo_list()->add_files(three_photos(dir));
    window.settings()->seconds()->setValue(2);
    select_row(window, 0);
    MotionEditor& motion = *window.inspector()->motion();
    choose(motion.combo(), int(MotionEditor::Motion::custom));
    // Across the whole photo in 2 s.
    motion.set_views({{0, 0.5, 1}, PhotoView{1, 0.5, 1}});
    QVERIFY(planned(window));
    QVERIFY(window.player()->current_plan()->choices().images[0].view_capped);
    QVERIFY(!motion.slowed_note()->isHidden());
    // Another photo says nothing; over 15 s the pan is slow enough.
    select_row(window, 1);
    QVERIFY(motion.slowed_note()->isHidden());
    select_row(window, 0);
    QVERIFY(!motion.slowed_note()->isHidden());
    window.inspector()->seconds()->set_seconds(15);
    QVERIFY(planned(window));
    QVERIFY(motion.slowed_note()->isHidden());
}

QTEST_MAIN(SlideMotionTest)
#include "slide_motion_test.moc"
