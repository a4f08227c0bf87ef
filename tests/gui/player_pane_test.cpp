// SPDX-License-Identifier: GPL-2.0-or-later
// The player in the window: what it shows when stopped, Space and Home,
// scrubbing, playing on after a change, silent play without a sound
// device, and pausing for a generation.
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "main_window.h"
#include "support/dialog_script.h"
#include "support/music_fixtures.h"
#include "support/test_images.h"

using vistaloom::MainWindow;
using vistaloom::PlayerPane;
using vistaloom::test_support::DialogScript;
using vistaloom::test_support::write_image;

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
    PlayerPane& player = *window.player;
    QSignalSpy taken(&player, &PlayerPane::plan_taken);
    QSignalSpy shown(&player, &PlayerPane::frame_shown);
    const auto current = [&] {
        return player.current_plan() && player.current_plan()->slideshow() == window._slideshow();
    };
    const auto failed = [&] { return !player.current_plan() && player.slideshow() == window._slideshow(); };
    while (!(current() && player.shown_index()) && !(failed() && taken.count() > 0)) {
        if (!(current() ? shown.wait(WAIT_MS) : taken.wait(WAIT_MS))) return false;
    }
    return true;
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
    void shows_the_covers_first_frame_when_stopped() {
        QTemporaryDir dir;
        MainWindow window;
        DialogScript dialogs(window);
        window.show();
        PlayerPane& player = *window.player;
        QVERIFY(!player.btn_play->isEnabled());  // nothing to play yet
        window.add_image_files(two_photos(dir));
        window.photos->set_cover(1);
        QVERIFY(wait_for_plan(window));
        // The last change made the plan: the cover opens the video.
        QCOMPARE(player.current_plan()->slideshow().cover, std::size_t{1});
        // What it plays is what a generation would write: the same
        // slideshow, random seed included, so the same choices.
        QVERIFY(player.current_plan()->slideshow() == window._slideshow());
        QVERIFY(window._slideshow().seed.has_value());
        QVERIFY(wait_on(player, 0));
        QVERIFY(!player.playing());
        QCOMPARE(player.picture().size(), QSize(540, 960));
        QCOMPARE(player.time_label->text(), QStringLiteral("0:00 / 0:06"));
        // The cover's colour (dark blue) fills the middle of the frame.
        const QColor middle = player.picture().pixelColor(270, 480);
        QVERIFY2(middle.blue() > 100 && middle.red() < 40, qPrintable(middle.name()));
    }

    void space_and_home_play_pause_and_rewind_unless_typing() {
        QTemporaryDir dir;
        MainWindow window;
        DialogScript dialogs(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        PlayerPane& player = *window.player;
        window.add_image_files(two_photos(dir));
        QVERIFY(wait_for_plan(window));

        window.img_list->setFocus();
        QTest::keyClick(window.img_list, Qt::Key_Space);
        QVERIFY(player.playing());
        QCOMPARE(player.btn_play->text(), QStringLiteral("⏸ 一時停止"));
        QVERIFY(wait_past(player, 12));  // silent play, on the system clock
        QTest::keyClick(window.img_list, Qt::Key_Space);
        QVERIFY(!player.playing());
        QCOMPARE(player.btn_play->text(), QStringLiteral("▶ 再生"));
        const double paused_at = player.position();
        QVERIFY(paused_at > 0.5);

        // In a text field Space is the field's.
        window.spin_duration->setFocus();
        QTest::keyClick(window.spin_duration, Qt::Key_Space);
        QVERIFY(!player.playing());
        QCOMPARE(player.position(), paused_at);

        window.img_list->setFocus();
        QTest::keyClick(window.img_list, Qt::Key_Home);
        QCOMPARE(player.position(), 0.0);
        QVERIFY(wait_on(player, 0));
        QCOMPARE(player.time_label->text(), QStringLiteral("0:00 / 0:06"));
    }

    void scrubbing_shows_the_frame_at_the_new_time() {
        QTemporaryDir dir;
        MainWindow window;
        DialogScript dialogs(window);
        PlayerPane& player = *window.player;
        window.add_image_files(two_photos(dir));
        QVERIFY(wait_for_plan(window));
        for (const int frame : {100, 30, 143}) {
            player.slider->setValue(frame);
            QVERIFY(wait_on(player, static_cast<std::size_t>(frame)));
            QVERIFY(!player.playing());
        }
        QCOMPARE(player.time_label->text(), QStringLiteral("0:05 / 0:06"));
    }

    void a_change_is_planned_again_and_playing_goes_on_from_the_same_time() {
        QTemporaryDir dir;
        MainWindow window;
        DialogScript dialogs(window);
        PlayerPane& player = *window.player;
        window.add_image_files(two_photos(dir));
        QVERIFY(wait_for_plan(window));
        player.seek_to_frame(48);
        player.play();
        window.spin_duration->setValue(5);  // 10 s now
        QVERIFY(wait_for_plan(window));
        QCOMPARE(player.time_label->text().right(4), QStringLiteral("0:10"));
        QVERIFY(player.playing());
        QVERIFY(player.position() >= 2.0);
        QVERIFY(wait_past(player, 48));
    }

    void without_a_sound_device_the_music_plays_silently() {
        QTemporaryDir dir;
        const std::string music = dir.filePath("tone.wav").toStdString();
        vistaloom::test_support::write_wav(music, {.seconds = 8});
        MainWindow window;
        DialogScript dialogs(window);
        PlayerPane& player = *window.player;
        window.add_image_files(two_photos(dir));
        dialogs.open_file_answers = {QString::fromStdString(music)};
        window.add_audio();
        QVERIFY(wait_for_plan(window));
        QCOMPARE(player.status_label->text(), QStringLiteral("音声を再生できません"));
        player.play();
        QVERIFY(wait_past(player, 12));
        QVERIFY(dialogs.messages.isEmpty());
    }

    void a_photo_that_cannot_be_read_is_named_and_nothing_plays() {
        QTemporaryDir dir;
        MainWindow window;
        DialogScript dialogs(window);
        PlayerPane& player = *window.player;
        QStringList paths = two_photos(dir);
        paths.append(vistaloom::test_support::write_garbage(dir, "broken.jpg"));
        window.add_image_files(paths);
        QVERIFY(wait_for_plan(window));
        QVERIFY2(player.status_label->text().startsWith(QStringLiteral("再生できません: ")),
                 qPrintable(player.status_label->text()));
        QVERIFY(player.status_label->text().contains(QStringLiteral("broken.jpg")));
        QVERIFY(!player.btn_play->isEnabled());
        QVERIFY(player.picture().isNull());
        QVERIFY(dialogs.messages.isEmpty());
    }

    void generating_pauses_the_player() {
        QTemporaryDir dir;
        MainWindow window;
        DialogScript dialogs(window);
        PlayerPane& player = *window.player;
        window.add_image_files(two_photos(dir));
        QVERIFY(wait_for_plan(window));
        player.play();
        QVERIFY(player.playing());
        window.btn_generate->click();  // the save dialog is cancelled
        QVERIFY(!player.playing());
    }
};

QTEST_MAIN(PlayerPaneTest)
#include "player_pane_test.moc"
