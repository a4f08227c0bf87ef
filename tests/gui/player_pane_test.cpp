// SPDX-License-Identifier: GPL-2.0-or-later
// The player in the window: what it shows when stopped, Space and Home,
// scrubbing, playing on after a change, silent play without a sound
// device, and pausing for a generation.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <vistaloom/frame_source.h>
#include "support/mouse_drag.h"
#include "inspector/caption_editor.h"
#include "window/main_window.h"
#include "support/window_steps.h"
#include "panes/photo_list_model.h"
#include "panes/settings_pane.h"
#include "player/timeline_strip.h"
#include "player/timeline_strip_geometry.h"
#include "player/sound_output.h"
#include "support/clip_files.h"
#include "support/dialog_script.h"
#include "support/music_fixtures.h"
#include "support/test_images.h"

using vistaloom::MainWindow;
using vistaloom::PlayerPane;
using vistaloom::test_support::DialogScript;
using vistaloom::test_support::make_telling_clip;
using vistaloom::test_support::write_image;
using namespace vistaloom::test_support;

namespace {

constexpr int WAIT_MS = 30000;

// Two photos of 3 s joined by a one-second transition: 6 s, 144 frames.
QStringList two_photos(const QTemporaryDir& dir) {
    return {write_image(dir, "red.png", 320, 480, Qt::darkRed),
            write_image(dir, "blue.png", 480, 320, Qt::darkBlue)};
}

// Waits until the player has taken the plan of the window's slideshow
// (the first photos are planned at once, the rest after them) and, unless
// it failed, shown a frame of it.
bool wait_for_plan(MainWindow& window) {
    PlayerPane& player = *window.player();
    QSignalSpy taken(&player, &PlayerPane::plan_taken);
    QSignalSpy shown(&player, &PlayerPane::frame_shown);
    const auto current = [&] {
        return player.current_plan() && player.current_plan()->slideshow() == window.document().slideshow();
    };
    const auto failed = [&] { return !player.current_plan() && player.slideshow() == window.document().slideshow(); };
    while (!(current() && player.shown_index()) && !(failed() && taken.count() > 0)) {
        if (!(current() ? shown.wait(WAIT_MS) : taken.wait(WAIT_MS))) return false;
    }
    return true;
}

// Waits until a pane planning by itself has taken its plan and shown a frame of it.
bool wait_for_frame(PlayerPane& player) {
    QSignalSpy shown(&player, &PlayerPane::frame_shown);
    while (!(player.current_plan() && player.shown_index())) {
        if (!shown.wait(WAIT_MS)) return false;
    }
    return true;
}

// Eight seconds of a tone, the music of these tests.
std::string write_tone(const QTemporaryDir& dir) {
    const std::string music = dir.filePath("tone.wav").toStdString();
    vistaloom::test_support::write_wav(music, {.seconds = 8});
    return music;
}

// The two photos with `music` under them, as the window would describe them.
vistaloom::Slideshow slideshow_with_music(const QTemporaryDir& dir, const std::string& music) {
    vistaloom::Slideshow show;
    for (const QString& path : two_photos(dir)) show.slides.push_back({path.toStdString(), std::nullopt, {}});
    show.music.songs = {music};
    show.seed = 1;
    return show;
}

// Waits for a frame after `index` to be shown.
bool wait_past(PlayerPane& player, std::size_t index) {
    QSignalSpy shown(&player, &PlayerPane::frame_shown);
    while (!player.shown_index() || *player.shown_index() <= index) {
        if (!shown.wait(WAIT_MS)) return false;
    }
    return true;
}

// Waits until frame `index` is on screen.
bool wait_on(PlayerPane& player, std::size_t index) {
    QSignalSpy shown(&player, &PlayerPane::frame_shown);
    while (player.shown_index() != index) {
        if (!shown.wait(WAIT_MS)) return false;
    }
    return true;
}

}  // namespace

class PlayerPaneTest : public QObject {
    Q_OBJECT
private slots:
    // The strip under the player draws the plan it plays; a click there
    // seeks, and a drag of a slide's edge sets that photo's own seconds as
    // the seconds control does, for the photo of that slide (the cover
    // opens the video, so it is the list's second row).
    void the_strip_shows_the_plan_seeks_and_sets_a_hold() {
        QTemporaryDir dir;
        MainWindow window;
        DialogScript dialogs(window);
        window.resize(1200, 900);
        window.show();
        PlayerPane& player = *window.player();
        window.photo_list()->add_files(two_photos(dir));
        set_cover(window, 1);
        QVERIFY(wait_for_plan(window));
        vistaloom::TimelineStrip& strip = *player.strip;
        QVERIFY(strip.plan().has_value());
        QCOMPARE(strip.plan()->images.size(), std::size_t{2});
        QCOMPARE(strip.plan()->images[0].path, two_photos(dir)[1].toStdString());
        // Each slide's thumbnail is its photo's in the list, once decoded.
        // Each slide's thumbnail is its photo's in the list, found by its row.
        QTRY_VERIFY_WITH_TIMEOUT(!strip.thumbnail_of(0).isNull(), WAIT_MS);
        QCOMPARE(strip.thumbnail_of(0).cacheKey(),
                 photos(window).index(1).data(Qt::DecorationRole).value<QIcon>().cacheKey());
        QVERIFY(strip.thumbnail_of(2).isNull());

        QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(strip.width() / 2, strip.height() - 5));
        QVERIFY(std::abs(player.position() - 3.0) < 0.2);

        // A click on a slide's span selects its photo in the list: the cover's
        // is the first span and the list's second row.
        const vistaloom::StripGeometry geometry = vistaloom::strip_geometry(*strip.plan(), strip.view());
        QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(static_cast<int>(geometry.slides[0].to / 2), 20));
        QCOMPARE(window.photo_list()->selection().rows(), std::vector<int>{1});
        QCOMPARE(window.photo_list()->selection().current(), 1);
        select_row(window, 0);

        // Its right edge dragged to 4 s: that photo's own seconds, as the
        // inspector's "この秒数にする" sets them, in one step; the photo selected.
        const int edge = static_cast<int>(std::lround(geometry.slides[0].to));
        const int to = static_cast<int>(std::lround(strip.view().x_of(4.0)));
        drag_with_mouse(strip, QPoint(edge, 20), QPoint(to, 20));
        const double held = vistaloom::dragged_hold(*strip.plan(), 0, strip.view().seconds_at(to));
        const QVariant cover_seconds = photos(window).index(1).data(vistaloom::PhotoListModel::SecondsRole);
        QCOMPARE(cover_seconds.toDouble(), std::round(held * 10) / 10);
        QCOMPARE(window.photo_list()->selection().rows(), std::vector<int>{1});
        QCOMPARE(window.edit_menu()->undo_action()->text(), QStringLiteral("元に戻す: 画像の秒数"));
        QVERIFY(!photos(window).index(0).data(vistaloom::PhotoListModel::SecondsRole).isValid());
        QVERIFY(wait_for_plan(window));
        QVERIFY(std::abs(strip.plan()->images[1].start - 4.0) < 0.1);  // where the edge was dragged
    }

    void shows_the_covers_first_frame_when_stopped_and_after_the_end() {
        QTemporaryDir dir;
        MainWindow window;
        DialogScript dialogs(window);
        window.show();
        PlayerPane& player = *window.player();
        QVERIFY(!player.btn_play->isEnabled());  // nothing to play yet
        QSignalSpy taken(&player, &PlayerPane::plan_taken);
        window.photo_list()->add_files(two_photos(dir));
        set_cover(window, 1);
        QVERIFY(wait_for_plan(window));
        // Photos added together, and the cover set with them, are planned
        // at once and together: the cover opens the video.
        QCOMPARE(taken.count(), 1);
        QCOMPARE(player.current_plan()->slideshow().slides.size(), std::size_t{2});
        QCOMPARE(player.current_plan()->slideshow().cover, std::size_t{1});
        // What it plays is what a generation would write: the same
        // slideshow, random seed included, so the same choices.
        QVERIFY(player.current_plan()->slideshow() == window.document().slideshow());
        QVERIFY(window.document().slideshow().seed.has_value());
        QVERIFY(wait_on(player, 0));
        QVERIFY(!player.playing());
        QCOMPARE(player.picture().size(), QSize(540, 960));
        QCOMPARE(player.time_label->text(), QStringLiteral("0:00 / 0:06"));
        // The cover's colour (dark blue) fills the middle of the frame.
        const QColor middle = player.picture().pixelColor(270, 480);
        QVERIFY2(middle.blue() > 100 && middle.red() < 40, qPrintable(middle.name()));

        // Played to the end, it stops and goes back there.
        player.seek_to_frame(138);
        QVERIFY(wait_on(player, 138));
        player.play();
        QVERIFY(wait_on(player, 0));
        QVERIFY(!player.playing());
        QCOMPARE(player.position(), 0.0);
        QCOMPARE(player.btn_play->text(), QStringLiteral("▶ 再生"));
    }

    void space_and_home_play_pause_and_rewind_unless_typing() {
        QTemporaryDir dir;
        MainWindow window;
        DialogScript dialogs(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        PlayerPane& player = *window.player();
        window.photo_list()->add_files(two_photos(dir));
        QVERIFY(wait_for_plan(window));

        photo_view(window).setFocus();
        QTest::keyClick(&photo_view(window), Qt::Key_Space);
        QVERIFY(player.playing());
        QCOMPARE(player.btn_play->text(), QStringLiteral("⏸ 一時停止"));
        QVERIFY(wait_past(player, 12));  // silent play, on the system clock
        // Space works wherever the focus is, but in a text field.
        player.btn_play->setFocus();
        QTest::keyClick(player.btn_play, Qt::Key_Space);
        QVERIFY(!player.playing());
        QCOMPARE(player.btn_play->text(), QStringLiteral("▶ 再生"));
        const double paused_at = player.position();
        QVERIFY(paused_at > 0.5);

        // In a text field Space and Home are the field's: the caption's
        // words, the seconds' box.
        photo_view(window).setCurrentIndex(photos(window).index(0));
        QVERIFY(window.inspector()->caption()->editor()->isEnabled());
        QWidget* const fields[] = {window.inspector()->caption()->editor(), window.settings()->seconds(), window.inspector()->seconds()->spin()};
        for (QWidget* field : fields) {
            field->setEnabled(true);
            field->setFocus();
            QVERIFY(field->hasFocus());
            QTest::keyClick(field, Qt::Key_Space);
            QTest::keyClick(field, Qt::Key_Home);
            QVERIFY2(!player.playing(), field->metaObject()->className());
            QCOMPARE(player.position(), paused_at);
        }
        QCOMPARE(window.inspector()->caption()->editor()->toPlainText(), QStringLiteral(" "));

        photo_view(window).setFocus();
        QTest::keyClick(&photo_view(window), Qt::Key_Home);
        QCOMPARE(player.position(), 0.0);
        QVERIFY(wait_on(player, 0));
        QCOMPARE(player.time_label->text(), QStringLiteral("0:00 / 0:06"));
    }

    void scrubbing_shows_the_frame_at_the_new_time() {
        QTemporaryDir dir;
        MainWindow window;
        DialogScript dialogs(window);
        PlayerPane& player = *window.player();
        window.photo_list()->add_files(two_photos(dir));
        QVERIFY(wait_for_plan(window));
        vistaloom::FrameSource engine(*player.current_plan());
        const struct {
            int frame;
            QString time;
        } scrubs[] = {{100, "0:04 / 0:06"}, {30, "0:01 / 0:06"}, {143, "0:05 / 0:06"}, {0, "0:00 / 0:06"}};
        for (const auto& scrub : scrubs) {
            player.slider->setValue(scrub.frame);
            QVERIFY(wait_on(player, static_cast<std::size_t>(scrub.frame)));
            QVERIFY(!player.playing());
            QCOMPARE(player.time_label->text(), scrub.time);
            // What the pane shows is the engine's frame at that time.
            const vistaloom::FramePtr frame = engine.frame_at(static_cast<std::size_t>(scrub.frame));
            const QImage expected(frame->data(), frame->width(), frame->height(), frame->stride(),
                                  QImage::Format_RGB888);
            QVERIFY(player.picture() == expected);
        }
        // Scrubbing while playing plays on from the new time.
        player.play();
        player.slider->setValue(96);
        QVERIFY(player.playing());
        QVERIFY(player.position() >= 4.0);
        QVERIFY(wait_past(player, 96));
    }

    void a_change_is_planned_again_and_playing_goes_on_from_the_same_time() {
        QTemporaryDir dir;
        MainWindow window;
        DialogScript dialogs(window);
        PlayerPane& player = *window.player();
        window.photo_list()->add_files(two_photos(dir));
        QVERIFY(wait_for_plan(window));
        player.seek_to_frame(48);
        player.play();
        window.settings()->seconds()->setValue(5);  // 10 s now
        QVERIFY(wait_for_plan(window));
        QCOMPARE(player.time_label->text().right(4), QStringLiteral("0:10"));
        QVERIFY(player.playing());
        QVERIFY(player.position() >= 2.0);
        QVERIFY(wait_past(player, 48));
    }

    // Every control that changes the video changes what the player plays:
    // after each, the player is asked for the slideshow a generation would
    // write.
    void every_setting_reaches_the_player() {
        QTemporaryDir dir;
        const std::string music = write_tone(dir);
        MainWindow window;
        DialogScript dialogs(window);
        PlayerPane& player = *window.player();
        window.photo_list()->add_files(two_photos(dir));
        QVERIFY(wait_for_plan(window));
        const struct {
            const char* name;
            std::function<void()> change;
        } changes[] = {
            {"music", [&] {
                 dialogs.open_file_answers = {QString::fromStdString(music)};
                 window.music()->choose_music();
             }},
            {"fade", [&] { window.music()->fade_buttons()[3].second->click(); }},
            {"beats", [&] { window.music()->beat_sync()->setChecked(true); }},
            {"fit to the music", [&] { window.music()->fit_music()->setChecked(true); }},
            {"clips' sound", [&] { window.music()->clip_sound()->setChecked(true); }},
            {"date stamp", [&] { window.settings()->date_stamp()->setChecked(true); }},
            {"seconds", [&] { window.settings()->seconds()->setValue(4); }},
            {"transitions", [&] { window.settings()->interval()->setCurrentIndex(window.settings()->interval()->count() - 1); }},
            {"fitting", [&] { window.settings()->resize()->setCurrentIndex(1 - window.settings()->resize()->currentIndex()); }},
            {"framing", [&] { window.settings()->framing()->setCurrentIndex(1 - window.settings()->framing()->currentIndex()); }},
            {"shape", [&] { window.settings()->canvas()->setCurrentIndex(window.settings()->canvas()->count() - 1); }},
            {"cover", [&] { set_cover(window, 1); }},
            {"caption", [&] { set_caption(window, 0, QStringLiteral("海辺")); }},
            {"title", [&] {
                 type_and_enter(window.settings()->card_title(), QStringLiteral("旅"));
             }},
            {"captions' look", [&] { window.settings()->caption_choices()[2]->setCurrentIndex(2); }},
            {"order", [&] {
                 select_row(window, 0);
                 window.photo_list()->move_down();
             }},
            {"no music", [&] { window.music()->remove_music(); }},
        };
        for (const auto& change : changes) {
            const vistaloom::Slideshow before = window.document().slideshow();
            change.change();
            QVERIFY2(!(window.document().slideshow() == before), change.name);  // the change is one
            QTRY_VERIFY2_WITH_TIMEOUT(player.slideshow() == window.document().slideshow(), change.name, WAIT_MS);
        }
        QVERIFY(wait_for_plan(window));
    }

    // The cards play as the video has them, the strip naming them, a click
    // on one selecting no photo and its edge no photo's seconds; "安全領域を
    // 表示" outlines the part of the picture the destination's app leaves
    // free, and follows the destination.
    void the_cards_play_and_the_free_area_is_outlined() {
        QTemporaryDir dir;
        MainWindow window;
        DialogScript dialogs(window);
        window.resize(1200, 900);
        window.show();
        PlayerPane& player = *window.player();
        window.photo_list()->add_files(two_photos(dir));
        type_and_enter(window.settings()->card_title(), QStringLiteral("夏の旅"));
        type_and_enter(window.settings()->card_ending(), QStringLiteral("おわり"));
        QVERIFY(wait_for_plan(window));
        const vistaloom::RenderPlan& plan = *player.strip->plan();
        QCOMPARE(plan.images.size(), std::size_t{4});
        QCOMPARE(plan.images.front().card, std::optional(vistaloom::CardKind::opening));
        QCOMPARE(plan.images.front().card_title, std::string("夏の旅"));
        QCOMPARE(plan.images.back().card, std::optional(vistaloom::CardKind::ending));
        QCOMPARE(player.time_label->text(), QStringLiteral("0:00 / 0:12"));
        // Stopped, the video's first frame: the darkened title card.
        QVERIFY(wait_on(player, 0));
        const QColor card = player.picture().pixelColor(10, 10);
        QVERIFY2(card.red() < 100 && card.blue() < 100, qPrintable(card.name()));

        vistaloom::TimelineStrip& strip = *player.strip;
        const vistaloom::StripGeometry geometry = vistaloom::strip_geometry(plan, strip.view());
        select_row(window, 1);
        QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(static_cast<int>(geometry.slides[0].to / 2), 20));
        QCOMPARE(window.photo_list()->selection().rows(), std::vector<int>{1});  // as it was
        const int steps = window.document().undo_stack().count();
        const int edge = static_cast<int>(std::lround(geometry.slides[0].to));
        QTest::mousePress(&strip, Qt::LeftButton, {}, QPoint(edge, 20));
        QTest::mouseRelease(&strip, Qt::LeftButton, {}, QPoint(edge + 30, 20));
        QCOMPARE(window.document().undo_stack().count(), steps);

        QVERIFY(!player.free_area_shown());
        player.free_area_box->setChecked(true);
        // The standard file's: x 120–960, y 270–1250 of 1080 × 1920.
        QVERIFY(player.free_area_shown().has_value());
        QCOMPARE(player.free_area_shown()->x, 120.0 / 1080);
        QCOMPARE(player.free_area_shown()->bottom(), 1250.0 / 1920);
        window.settings()->destination()->setCurrentIndex(
            window.settings()->destination()->findData(static_cast<int>(vistaloom::Destination::tiktok)));
        QVERIFY(wait_for_plan(window));
        QCOMPARE(player.free_area_shown()->right(), 900.0 / 1080);  // clear of TikTok's buttons
        player.free_area_box->setChecked(false);
        QVERIFY(!player.free_area_shown());
    }

    // The pane given no sound output, as on a machine without a sound device.
    void without_a_sound_device_the_music_plays_silently() {
        QTemporaryDir dir;
        const std::string music = write_tone(dir);
        PlayerPane player(nullptr);
        player.show_slideshow(slideshow_with_music(dir, music));
        QVERIFY(wait_for_frame(player));
        QCOMPARE(player.status_label->text(), QStringLiteral("音声を再生できません"));
        player.play();
        // On the system clock: a second of play shows a second of frames.
        QElapsedTimer clock;
        clock.start();
        QVERIFY(wait_past(player, 24));
        QVERIFY(clock.elapsed() >= 900);
        QVERIFY(player.playing());
    }

    // The window on this machine: with no sound device it opens no dialog
    // and plays silently; with one, the music's clock drives the pictures.
    void the_window_plays_music_with_or_without_a_sound_device() {
        QTemporaryDir dir;
        const std::string music = write_tone(dir);
        MainWindow window;
        DialogScript dialogs(window);
        PlayerPane& player = *window.player();
        window.photo_list()->add_files(two_photos(dir));
        dialogs.open_file_answers = {QString::fromStdString(music)};
        window.music()->choose_music();
        QVERIFY(wait_for_plan(window));
        const bool has_sound = vistaloom::SoundOutput::open_default() != nullptr;
        QCOMPARE(player.status_label->text(),
                 has_sound ? QString() : QStringLiteral("音声を再生できません"));
        player.play();
        QVERIFY(wait_past(player, 12));
        QVERIFY(player.playing());
        QVERIFY(dialogs.messages.isEmpty());
    }

    void a_photo_that_cannot_be_read_is_named_and_nothing_plays() {
        QTemporaryDir dir;
        MainWindow window;
        DialogScript dialogs(window);
        PlayerPane& player = *window.player();
        QStringList paths = two_photos(dir);
        paths.append(vistaloom::test_support::write_garbage(dir, "broken.jpg"));
        window.photo_list()->add_files(paths);
        QVERIFY(wait_for_plan(window));
        QVERIFY2(player.status_label->text().startsWith(QStringLiteral("再生できません: ")),
                 qPrintable(player.status_label->text()));
        QVERIFY(player.status_label->text().contains(QStringLiteral("broken.jpg")));
        QVERIFY(!player.btn_play->isEnabled());
        QVERIFY(player.picture().isNull());
        QVERIFY(dialogs.messages.isEmpty());
    }

    void generating_pauses_the_player_and_holds_it_until_the_end() {
        QTemporaryDir dir;
        MainWindow window;
        DialogScript dialogs(window);
        PlayerPane& player = *window.player();
        window.photo_list()->add_files(two_photos(dir));
        QVERIFY(wait_for_plan(window));
        player.play();
        QVERIFY(player.playing());
        window.run()->generate_button()->click();  // the save dialog is cancelled
        QVERIFY(!player.playing());
        QVERIFY(!player.held());

        // A run holds the player until it ends.
        player.play();
        dialogs.save_file_answers = {dir.filePath("out.mp4")};
        window.run()->generate_button()->click();
        QVERIFY(window.run()->worker());
        QVERIFY(!player.playing());
        QVERIFY(player.held());
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, WAIT_MS);
        QCOMPARE(dialogs.messages[0].title, QStringLiteral("完了 🎉"));
        QVERIFY(!player.held());
    }

    // Held, the pane plans nothing: a plan being made is dropped, and what
    // is asked for meanwhile is planned once it is let go.
    void held_it_plans_nothing_until_let_go() {
        QTemporaryDir dir;
        PlayerPane player(nullptr);
        vistaloom::Slideshow first = slideshow_with_music(dir, "");
        player.show_slideshow(first);
        QVERIFY(wait_for_frame(player));
        player.play();

        vistaloom::Slideshow second = first;
        second.seconds_per_slide = 2;
        player.show_slideshow(second);
        QVERIFY(player.planning());
        player.hold(true);
        QVERIFY(!player.playing());
        QVERIFY(!player.planning());
        vistaloom::Slideshow third = first;
        third.seconds_per_slide = 4;
        player.show_slideshow(third);
        QVERIFY(!player.planning());
        QCOMPARE(player.status_label->text(), QStringLiteral("動画の生成が終わると、再生の準備をします"));
        // The first plan stays on screen meanwhile.
        QVERIFY(player.current_plan()->slideshow() == first);
        QVERIFY(!player.picture().isNull());

        QSignalSpy taken(&player, &PlayerPane::plan_taken);
        player.hold(false);
        QVERIFY(player.planning());
        while (!(player.current_plan()->slideshow() == third)) QVERIFY(taken.wait(WAIT_MS));
        QVERIFY(player.time_label->text().endsWith(QStringLiteral(" / 0:08")));
        QVERIFY(player.status_label->text().isEmpty());
        // Let go with nothing new asked for, it plans nothing.
        player.hold(true);
        player.hold(false);
        QVERIFY(!player.planning());
    }

    // I and O, while a clip is selected, make the frame the player shows of
    // it the first of its part, or the last; anywhere else, or typed in a
    // text field, they trim nothing. Its right edge dragged on the strip is
    // its out point.
    void i_and_o_trim_the_selected_clip_at_the_frame_shown_and_its_edge_moves_its_out_point() {
        QTemporaryDir dir;
        MainWindow window;
        DialogScript dialogs(window);
        window.resize(1200, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        PlayerPane& player = *window.player();
        const QString clip = dir.filePath("telling.mp4");
        make_telling_clip(clip.toStdString(), {10});
        window.photo_list()->add_files({write_image(dir, "red.png", 320, 480, Qt::darkRed), clip});
        QVERIFY(wait_until_read(window, clip));
        QVERIFY(wait_for_plan(window));
        select_row(window, 1);
        photo_view(window).setFocus();
        const auto clip_slide = [&] { return window.document().slides()[1]; };
        // A frame of the clip's run, `moment` frames in, in the plan on screen.
        const auto frame_of_moment = [&](int moment) {
            const vistaloom::RenderPlan& plan = *player.strip->plan();
            return static_cast<std::size_t>(std::lround(plan.images[1].start * plan.fps)) + plan.transition_frames / 2 +
                   static_cast<std::size_t>(moment);
        };

        std::size_t frame = frame_of_moment(30);
        player.seek_to_frame(static_cast<int>(frame));
        QVERIFY(wait_on(player, frame));
        QTest::keyClick(&photo_view(window), Qt::Key_I);
        QCOMPARE(clip_slide().clip_in, std::optional<double>(1.25));
        QCOMPARE(window.edit_menu()->undo_action()->text(), QStringLiteral("元に戻す: 動画の開始"));
        QVERIFY(wait_for_plan(window));
        frame = frame_of_moment(48);
        player.seek_to_frame(static_cast<int>(frame));
        QVERIFY(wait_on(player, frame));
        QTest::keyClick(&photo_view(window), Qt::Key_O);
        QCOMPARE(clip_slide().clip_out, std::optional<double>(std::round((3.25 + 1.0 / 24) * 1000) / 1000));
        QVERIFY(wait_for_plan(window));
        QCOMPARE(*player.strip->plan()->images[1].clip_seconds, 2.042);

        const int steps = window.document().undo_stack().count();
        player.seek_to_frame(5);
        QVERIFY(wait_on(player, 5));
        QTest::keyClick(&photo_view(window), Qt::Key_I);
        QTest::keyClick(&photo_view(window), Qt::Key_O);
        vistaloom::CaptionEditor& caption = *window.inspector()->caption()->editor();
        caption.setFocus();
        QTest::keyClick(&caption, Qt::Key_I);
        QCOMPARE(caption.toPlainText(), QStringLiteral("i"));
        QCOMPARE(clip_slide().clip_in, std::optional<double>(1.25));
        QCOMPARE(window.document().undo_stack().count(), steps + 1);  // the caption's step

        vistaloom::TimelineStrip& strip = *player.strip;
        const vistaloom::StripGeometry geometry = vistaloom::strip_geometry(*strip.plan(), strip.view());
        const int edge = static_cast<int>(std::lround(geometry.slides[1].to));
        const int to = edge + 40;
        drag_with_mouse(strip, QPoint(edge, 20), QPoint(to, 20));
        const double out = vistaloom::dragged_clip_out(*strip.plan(), 1, strip.view().seconds_at(to));
        QVERIFY(out > 3.5);
        QCOMPARE(clip_slide().clip_out, std::optional<double>(std::round(out * 1000) / 1000));
        QCOMPARE(window.edit_menu()->undo_action()->text(), QStringLiteral("元に戻す: 動画の終了"));
    }
};

QTEST_MAIN(PlayerPaneTest)
#include "player_pane_test.moc"
