// SPDX-License-Identifier: GPL-2.0-or-later
// "書き出し先:" in the window: its choices, the size expected beside it, a
// video too long for its destination refused before the save dialog with
// the offer to shorten the seconds, and the size the finished box names.
#include <QApplication>
#include <QCheckBox>
#include <QRegularExpression>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QtTest>

#include "window/main_window.h"
#include "support/window_steps.h"
#include "support/clip_files.h"
#include "support/dialog_script.h"
#include "support/music_fixtures.h"
#include "support/test_images.h"
#include "support/video_probe.h"
#include <vistaloom/canvas.h>
#include <vistaloom/destination.h>
#include "texts/destination_text.h"

using vistaloom::Destination;
using vistaloom::MainWindow;
using vistaloom::test_support::DialogScript;
using namespace vistaloom::test_support;

namespace {

// Drives a whole MainWindow through its controls and checks what the user would read and what ends
// up in the document or the written file. DialogScript takes the place of the dialogs: answers are
// queued before the action that opens a dialog, and captions, questions and messages are recorded
// for checking afterwards. Choosing a destination changes the document, from which the expected
// size, the length limit and the loudness follow. Some tests render a real video or wait for the
// player's plan, and this limit in milliseconds, two minutes, bounds each such wait.
constexpr int RUN_TIMEOUT_MS = 120000;

// Adds images the way a user does, through the open dialog, so the window ends up with real files
// that can be rendered.
void add_photos(MainWindow& window, DialogScript& dialogs, const QTemporaryDir& dir, int count) {
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        // The hue moves on by 40 degrees a photo and wraps at 360, so nine photos in a row have
        // different colours.
        paths.append(vistaloom::test_support::write_image(dir, QStringLiteral("p%1.png").arg(i), 64, 96,
                                                          QColor::fromHsv(i * 40 % 360, 200, 200)));
    }
    // Has to be queued before add_images, which opens the dialog and takes its answer from here.
    dialogs.open_files_answers.append(paths);
    window.photo_list()->add_images();
}

// Looks the entry up by the destination stored as its data, so the tests depend neither on the
// order of the list nor on its labels.
void choose(MainWindow& window, Destination destination) {
    window.settings()->destination()->setCurrentIndex(
        window.settings()->destination()->findData(static_cast<int>(destination)));
}

}  // namespace

class DestinationTest : public QObject {
    Q_OBJECT
private slots:
    void lists_every_destination_standard_first();
    void shows_the_expected_size_beside_it();
    void a_length_only_the_plan_knows_is_the_players_plans();
    void a_video_too_long_is_refused_with_the_offer_to_shorten();
    void the_finished_box_names_the_real_size();
    void the_loudness_box_follows_the_destination_and_is_told_when_done();
};

// Checks labels, stored values and the starting choice. Each entry must carry the destination at
// the same index in ALL_DESTINATIONS, as choose() finds entries by that value.
void DestinationTest::lists_every_destination_standard_first() {
    MainWindow window;
    const QStringList labels = {"標準", "Instagram リール", "TikTok", "YouTube ショート", "X", "LINE",
                                "メッセージ用（16 MB以下）"};
    QCOMPARE(window.settings()->destination()->count(), labels.size());
    for (int i = 0; i < labels.size(); ++i) {
        QCOMPARE(window.settings()->destination()->itemText(i), labels[i]);
        QCOMPARE(window.settings()->destination()->itemData(i).toInt(),
                 static_cast<int>(vistaloom::ALL_DESTINATIONS[static_cast<std::size_t>(i)]));
    }
    QCOMPARE(window.settings()->destination()->currentIndex(), 0);
    QCOMPARE(window.document().slideshow().destination, Destination::standard);
}

void DestinationTest::shows_the_expected_size_beside_it() {
    // Declared before the window, so it is destroyed after it and the image files last as long as
    // the window may use them.
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);
    add_photos(window, dialogs, dir, 20);
    // The standard file has no set rate: nothing to say.
    QVERIFY(window.settings()->expected_size()->text().isEmpty());
    choose(window, Destination::small);
    // A minute aimed at 16 MB.
    QCOMPARE(window.settings()->expected_size()->text(), QStringLiteral("約 15 MB"));
    // A third of the length or less would not reach the same figure, so the label must follow the
    // seconds at once, without a new choice of destination.
    window.settings()->seconds()->setValue(1);
    const QString shorter = window.settings()->expected_size()->text();
    QVERIFY2(shorter.startsWith(QStringLiteral("約 ")) && shorter != QStringLiteral("約 15 MB"),
             qPrintable(shorter));
    choose(window, Destination::standard);
    QVERIFY(window.settings()->expected_size()->text().isEmpty());
}

// A clip plays its own length: the size is told once the player has
// planned the slideshow, from its plan.
void DestinationTest::a_length_only_the_plan_knows_is_the_players_plans() {
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("clip.mp4"));
    // Seven seconds of plain green at four frames a second: small and quick to make, but with a
    // length of its own that the seconds per slide do not set.
    vistaloom::test_support::make_clip(clip.toStdString(), "color=c=green:s=64x32:d=7:r=4");
    MainWindow window;
    DialogScript dialogs(window);
    add_photos(window, dialogs, dir, 2);
    choose(window, Destination::small);
    // With photos alone the size is known right away, without waiting for the player.
    const QString photos_only = window.settings()->expected_size()->text();
    QVERIFY(!photos_only.isEmpty());
    // Made before the clip is added, so that a plan arriving early is not missed.
    QSignalSpy taken(window.player(), &vistaloom::PlayerPane::plan_taken);
    window.photo_list()->add_files({clip});
    // The figure for the photos alone must not stay on show while the new length is unknown.
    QVERIFY(window.settings()->expected_size()->text().isEmpty());
    // A plan that arrives may belong to an earlier state of the slideshow, so one signal is not
    // enough: the wait goes on until the current plan was made from the slideshow the document
    // holds now.
    while (!window.player()->current_plan() ||
           window.player()->current_plan()->slideshow() != window.document().slideshow())
        QVERIFY(taken.wait(RUN_TIMEOUT_MS));
    const QString with_clip = window.settings()->expected_size()->text();
    QVERIFY2(with_clip.startsWith(QStringLiteral("約 ")) && with_clip != photos_only, qPrintable(with_clip));
    // The photos and the clip's 7 s, aimed at 16 MB a minute, without
    // sound: neither music nor a clip's own.
    const std::optional<std::int64_t> expected = vistaloom::expected_file_bytes(
        Destination::small, vistaloom::canvas_size(vistaloom::CanvasShape::tall_9_16),
        window.player()->current_plan()->seconds(), false);
    // Built from the plan's own seconds, so the label is checked against the length the player
    // worked out and not a number fixed here.
    QCOMPARE(with_clip, vistaloom::size_text(*expected));
}

// Goes through refusing, accepting and not being asked in one window, so the recorded counts add
// up from part to part.
void DestinationTest::a_video_too_long_is_refused_with_the_offer_to_shorten() {
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);
    add_photos(window, dialogs, dir, 10);
    // Ten photos at 15 s make 150 s, over the 140 s that X takes. The offer follows from 140 / 10
    // = 14 s a photo.
    window.settings()->seconds()->setValue(15);
    choose(window, Destination::x);

    // Declined: no save dialog, the seconds as they were.
    dialogs.choice_answer = QMessageBox::Cancel;
    window.run()->generate_video();
    QCOMPARE(dialogs.choices.size(), 1);
    // A question is recorded as title, text and buttons joined by " | ", so this one comparison
    // covers the wording and both choices.
    QCOMPARE(dialogs.choices[0],
             QStringLiteral("動画が長すぎます | 「X」に書き出せる動画は 140 秒までです。\n"
                            "この動画は 150 秒あります。\n\n"
                            "1枚の滞在時間を 14 秒にすると収まります。 | "
                            "秒数を短くして合わせる/キャンセル"));
    QVERIFY(dialogs.dialog_captions.filter(QStringLiteral("保存先")).isEmpty());
    QCOMPARE(window.settings()->seconds()->value(), 15);
    // No worker means that no rendering was started.
    QVERIFY(!window.run()->worker());

    // Accepted: 14 s a photo, then on to the save dialog (cancelled here).
    dialogs.choice_answer = QMessageBox::Yes;
    window.run()->generate_video();
    QCOMPARE(dialogs.choices.size(), 2);
    QCOMPARE(window.settings()->seconds()->value(), 14);
    // One in total: the refusal before opened none, and this is the first to get as far as
    // choosing a file.
    QCOMPARE(dialogs.dialog_captions.filter(QStringLiteral("保存先")).size(), 1);
    QVERIFY(!window.run()->worker());

    // Where it fits, nothing is asked.
    window.settings()->seconds()->setValue(15);
    choose(window, Destination::instagram);
    window.run()->generate_video();
    QCOMPARE(dialogs.choices.size(), 2);
    // The second save dialog, reached with the same 150 s and no third question.
    QCOMPARE(dialogs.dialog_captions.filter(QStringLiteral("保存先")).size(), 2);
}

void DestinationTest::the_finished_box_names_the_real_size() {
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);
    add_photos(window, dialogs, dir, 2);
    window.settings()->seconds()->setValue(1);
    choose(window, Destination::small);
    const QString output = dir.filePath("small.mp4");
    dialogs.save_file_answers = {output};
    window.run()->generate_button()->click();
    // Keeps the event loop running while the video is written, until the finished box is recorded.
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, RUN_TIMEOUT_MS);
    QCOMPARE(dialogs.messages[0].title, QStringLiteral("完了 🎉"));
    // Decimal megabytes, 1,000,000 bytes each, taken from the file on disk and not from the
    // estimate shown beside the destination.
    const double megabytes = static_cast<double>(QFileInfo(output).size()) / 1e6;
    QCOMPARE(dialogs.messages[0].text,
             QStringLiteral("動画が完成しました！\n\n保存先:\n%1\n\nファイルサイズ: 約 %2 MB")
                 .arg(output)
                 .arg(megabytes, 0, 'f', 1));
    const auto facts = vistaloom::test_support::probe_video(output.toStdString());
    // Read from the written file: this destination makes an upright video of 720 by 1280.
    QCOMPARE(facts.width, 720);
    QCOMPARE(facts.height, 1280);
}

// "音量をそろえる" is ticked with a destination and not for the standard
// file; a choice of the user holds over a change of destination; the
// finished box gives the loudness written.
void DestinationTest::the_loudness_box_follows_the_destination_and_is_told_when_done() {
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);
    QCheckBox* box = window.settings()->loudness();
    // Reads the document anew at each call, so it gives the state after the latest click or undo.
    // No value means the loudness is left as it is.
    const auto target = [&] { return vistaloom::loudness_target(window.document().slideshow()); };
    QVERIFY(!box->isChecked());
    QCOMPARE(target(), std::nullopt);
    choose(window, Destination::instagram);
    QVERIFY(box->isChecked());
    QCOMPARE(target(), std::optional(-14.0));
    // A click is a choice of the user and a step of its own on the undo stack, apart from the
    // change of destination.
    box->click();  // off, and off it stays for another place
    QCOMPARE(target(), std::nullopt);
    choose(window, Destination::tiktok);
    QVERIFY(!box->isChecked());
    // Steps come off in reverse: first the change to TikTok, then the click. With the click gone
    // the box follows the destination again and is ticked for Instagram.
    window.document().undo_stack().undo();  // the destination
    window.document().undo_stack().undo();  // the box
    QVERIFY(box->isChecked());
    // Asked for the standard file: the platforms' -14.
    choose(window, Destination::standard);
    // Unticked by the change of destination alone, since the user's own choice was undone above.
    QVERIFY(!box->isChecked());
    box->click();
    QCOMPARE(target(), std::optional(-14.0));

    add_photos(window, dialogs, dir, 2);
    window.settings()->seconds()->setValue(2);
    const QString music = dir.filePath("music.wav");
    // The loudness line needs sound to measure, and the photos have none, so music is added before
    // the video is made.
    vistaloom::test_support::write_wav(music.toStdString(), {44100, 2, 6.0, 0.05});
    dialogs.open_file_answers = {music};
    window.music()->choose_music();
    const QString output = dir.filePath("loud.mp4");
    dialogs.save_file_answers = {output};
    window.run()->generate_button()->click();
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, RUN_TIMEOUT_MS);
    // The line must come last in the text and lie between −13.0 and −15.9, as in "−14.2": the
    // target is −14 and the measured result may differ a little. The sign is a true minus, not a
    // hyphen.
    const QRegularExpressionMatch said =
        QRegularExpression(QStringLiteral(R"(\n音量: −(1[345])\.[0-9] LUFS$)")).match(dialogs.messages[0].text);
    QVERIFY2(said.hasMatch(), qPrintable(dialogs.messages[0].text));
}

// The application object has to exist before any test builds a MainWindow, since widgets cannot be
// made without it.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    DestinationTest test;
    // Tells QtTest where this source lies, which it uses to look up test data, so it comes before
    // the tests run.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "destination_test.moc"
