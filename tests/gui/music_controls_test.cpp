// SPDX-License-Identifier: GPL-2.0-or-later
// The music file choice and the fade buttons.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "window/main_window.h"
#include "support/window_steps.h"
#include "panes/music_start_controls.h"
#include "panes/song_waveform.h"
#include "support/synth_music.h"
#include "support/dialog_script.h"

using vistaloom::MainWindow;
using vistaloom::test_support::DialogScript;
using namespace vistaloom::test_support;

namespace {

// The exact style sheet expected on the music label while at least one song is listed. It is
// compared as a whole string, so changing the label's look means changing this constant too.
const QString CHOSEN_STYLE = QStringLiteral("color: #1B5E20; font-weight: bold;");

// Which fade keys carry the on style.
QStringList keys_shown_on(const MainWindow& window) {
    // A button whose style is neither on nor off is listed with a leading "?". With "out" lit and
    // "in" left unstyled the result holds both "?in" and "out", so a comparison with a single key
    // fails and the failure names the odd button.
    QStringList on;
    for (const auto& [key, button] : window.music()->fade_buttons()) {
        if (button->styleSheet() == vistaloom::FADE_STYLE_ON) on.append(key);
        else if (button->styleSheet() != vistaloom::FADE_STYLE_OFF) on.append("?" + key);
    }
    return on;
}

// Whether a file dialog's filter "Name (*.a *.b)" offers `name`, in any case.
bool filter_matches(const QString& filter, const QString& name) {
    // Searching from the end keeps brackets inside the name part from being taken for the pattern
    // list. chopped(1) then drops the closing bracket, so the filter has to end in ")": "Audio
    // (*.mp3 *.wav)" becomes "*.mp3" and "*.wav".
    const qsizetype open = filter.lastIndexOf(u'(');
    const QStringList patterns = filter.mid(open + 1).chopped(1).split(u' ', Qt::SkipEmptyParts);
    // QDir::match ignores case, which is why "M.FLAC" is accepted by a lower-case "*.flac".
    return QDir::match(patterns, name);
}

}  // namespace

// Each slot builds its own MainWindow and DialogScript, so no songs, fades or undo steps carry
// over from one test to the next. The slot ending in _data is not run as a test itself; it
// supplies the rows for the slot it is named after.
class MusicControlsTest : public QObject {
    Q_OBJECT
private slots:
    void choosing_replacing_and_cancelling();
    void songs_are_ordered_in_steps();
    void removing_restores_the_grey_label_and_keeps_the_fade();
    void timing_boxes_are_usable_only_while_music_is_chosen();
    void exactly_one_fade_button_is_shown_on_data();
    void exactly_one_fade_button_is_shown_on();
    void music_start_follows_its_choice();
    void a_time_is_picked_on_the_songs_waveform();
};

void MusicControlsTest::choosing_replacing_and_cancelling() {
    MainWindow window;
    DialogScript dialogs(window);
    // Each opened dialog takes one answer. There are two answers for three calls of
    // choose_music(), so the third call finds none left and counts as cancelled.
    dialogs.open_file_answers = {"/music/first song.mp3", "/other/second.ogg"};

    window.music()->choose_music();
    // Comparing the whole list also proves that exactly one dialog opened. A failed QCOMPARE
    // leaves the function, so dialog_filters[0] below is reached only when a dialog was recorded.
    QCOMPARE(dialogs.dialog_captions, QStringList{"音楽を選択"});
    // The common formats first, then every one the engine reads, then any
    // file at all, each named in Japanese.
    const QStringList filters = dialogs.dialog_filters[0].split(QStringLiteral(";;"));
    // The size is checked first because the lines below index up to filters[2].
    QCOMPARE(filters.size(), 3);
    QCOMPARE(filters[0], QStringLiteral("Audio (*.mp3 *.wav *.m4a *.aac *.ogg)"));
    QVERIFY(filters[1].startsWith(QStringLiteral("対応するすべての音楽ファイル (")));
    QCOMPARE(filters[2], QStringLiteral("すべてのファイル (*)"));
    const QStringList readable = {"a.mp3", "b.wav", "c.m4a", "d.aac", "e.ogg", "f.oga", "g.opus",
                                  "h.flac", "i.webm", "j.mka", "k.mp4", "l.mov", "M.FLAC"};
    for (const QString& name : readable)
        QVERIFY2(filter_matches(filters[1], name), qPrintable(name));
    // Names that must be refused show that the second filter is a real list of formats and not a
    // catch-all like the third.
    for (const QString& name : {QStringLiteral("list.m3u"), QStringLiteral("photo.png")})
        QVERIFY2(!filter_matches(filters[1], name), qPrintable(name));
    // The document keeps the full path, while the label and the list show only the file name.
    QCOMPARE(QString::fromStdString(window.document().slideshow().music.songs.at(0)), QStringLiteral("/music/first song.mp3"));
    QCOMPARE(window.music()->music_label()->text(), QStringLiteral("first song.mp3"));
    QCOMPARE(window.music()->music_label()->styleSheet(), CHOSEN_STYLE);

    // A second song plays after the first: the list shows both.
    window.music()->choose_music();
    const std::vector<std::string> both = {"/music/first song.mp3", "/other/second.ogg"};
    QCOMPARE(window.document().slideshow().music.songs, both);
    // With one song the label carries its file name; from two on it carries the count instead,
    // here "2曲".
    QCOMPARE(window.music()->music_label()->text(), QStringLiteral("2曲"));
    QCOMPARE(window.music()->songs()->count(), 2);
    QCOMPARE(window.music()->songs()->item(1)->text(), QStringLiteral("second.ogg"));

    window.music()->choose_music();  // cancelled: the songs stay
    QCOMPARE(window.document().slideshow().music.songs, both);
    QCOMPARE(window.music()->music_label()->styleSheet(), CHOSEN_STYLE);
    // Neither adding songs nor cancelling the dialog may bring up a message box.
    QVERIFY(dialogs.messages.isEmpty());
}

// The songs' order: each move and each removal one step, undone as it was
// made, and the list always as the document has it.
void MusicControlsTest::songs_are_ordered_in_steps() {
    MainWindow window;
    DialogScript dialogs(window);
    dialogs.open_file_answers = {"/m/a.mp3", "/m/b.wav", "/m/c.ogg"};
    // Three separate calls make three separate undo steps. The undo part at the end relies on
    // these staying on the stack below the later moves.
    for (int i = 0; i < 3; ++i) window.music()->choose_music();
    // The lambda returns a fresh copy on each call, so every comparison sees the document as it is
    // then and not as it was when the lambda was made.
    const auto songs = [&] { return window.document().slideshow().music.songs; };
    const auto shown = [&] {
        std::vector<std::string> names;
        for (int row = 0; row < window.music()->songs()->count(); ++row)
            names.push_back(window.music()->songs()->item(row)->text().toStdString());
        return names;
    };
    QCOMPARE(songs(), (std::vector<std::string>{"/m/a.mp3", "/m/b.wav", "/m/c.ogg"}));
    QCOMPARE(window.document().undo_stack().undoText(), QStringLiteral("音楽を追加"));

    // Moving row 2 up swaps c with b, giving a, c, b. The current row has to follow the song to
    // row 1, or a second click on the same button would move a different song.
    window.music()->songs()->setCurrentRow(2);
    window.music()->findChild<QPushButton*>(QStringLiteral("song_up"))->click();
    QCOMPARE(songs(), (std::vector<std::string>{"/m/a.mp3", "/m/c.ogg", "/m/b.wav"}));
    QCOMPARE(shown(), (std::vector<std::string>{"a.mp3", "c.ogg", "b.wav"}));
    QCOMPARE(window.music()->songs()->currentRow(), 1);
    QCOMPARE(window.document().undo_stack().undoText(), QStringLiteral("曲順"));
    // At the top, up does nothing and makes no step.
    window.music()->songs()->setCurrentRow(0);
    // count() also includes undone steps, but nothing has been undone yet, so an equal count means
    // that the click pushed no command at all.
    const int steps = window.document().undo_stack().count();
    window.music()->findChild<QPushButton*>(QStringLiteral("song_up"))->click();
    QCOMPARE(window.document().undo_stack().count(), steps);
    // Row 0 is still current after the click that did nothing, so a moves down past c: a, c, b
    // becomes c, a, b.
    window.music()->findChild<QPushButton*>(QStringLiteral("song_down"))->click();
    QCOMPARE(songs(), (std::vector<std::string>{"/m/c.ogg", "/m/a.mp3", "/m/b.wav"}));

    // remove_music() works on the current row. Row 1 of c, a, b is a, which leaves c, b.
    window.music()->songs()->setCurrentRow(1);
    window.music()->remove_music();
    QCOMPARE(songs(), (std::vector<std::string>{"/m/c.ogg", "/m/b.wav"}));
    QCOMPARE(window.document().undo_stack().undoText(), QStringLiteral("音楽を削除"));

    // Undoing the removal has to put a back in the middle where it was, not at the end of the
    // list.
    window.document().undo_stack().undo();
    QCOMPARE(songs(), (std::vector<std::string>{"/m/c.ogg", "/m/a.mp3", "/m/b.wav"}));
    QCOMPARE(shown(), (std::vector<std::string>{"c.ogg", "a.mp3", "b.wav"}));
    // These two undo the move down and then the move up, which brings back the order in which the
    // songs were added. The three additions themselves stay.
    window.document().undo_stack().undo();
    window.document().undo_stack().undo();
    QCOMPARE(songs(), (std::vector<std::string>{"/m/a.mp3", "/m/b.wav", "/m/c.ogg"}));
}

void MusicControlsTest::removing_restores_the_grey_label_and_keeps_the_fade() {
    MainWindow window;
    DialogScript dialogs(window);
    // Removing from an empty list must change nothing, so the label keeps its starting text and
    // grey style.
    window.music()->remove_music();  // nothing chosen yet
    QCOMPARE(window.music()->music_label()->text(), QStringLiteral("音楽未選択"));
    QCOMPARE(window.music()->music_label()->styleSheet(), QStringLiteral("color: gray;"));

    dialogs.open_file_answers = {"/music/a.wav"};
    window.music()->choose_music();
    // Index 2 is the button keyed "out", as the checks at the end of this test confirm. Reordering
    // the fade buttons would break this line.
    window.music()->fade_buttons()[2].second->click();
    // No row is selected by the test first, so a lone song must be removable straight after it was
    // chosen.
    window.music()->remove_music();
    QVERIFY(window.document().slideshow().music.songs.empty());
    QCOMPARE(window.music()->music_label()->text(), QStringLiteral("音楽未選択"));
    QCOMPARE(window.music()->music_label()->styleSheet(), QStringLiteral("color: gray;"));
    // The fade is stored beside the songs in the document's music, yet it has to outlive them.
    // Both the document and the buttons are checked, so that neither can be reset without the
    // other.
    QCOMPARE(QString::fromLatin1(vistaloom::name_of(window.document().slideshow().music.fade)), QStringLiteral("out"));
    QCOMPARE(keys_shown_on(window), QStringList{"out"});
}

void MusicControlsTest::timing_boxes_are_usable_only_while_music_is_chosen() {
    MainWindow window;
    DialogScript dialogs(window);
    const QList<QCheckBox*> boxes = {window.music()->beat_sync(), window.music()->fit_music(), window.music()->clip_sound()};
    QCOMPARE(window.music()->beat_sync()->text(), QStringLiteral("ビートに合わせる"));
    QCOMPARE(window.music()->fit_music()->text(), QStringLiteral("動画の長さを音楽に合わせる"));
    QCOMPARE(window.music()->clip_sound()->text(), QStringLiteral("動画の音声を残す"));
    for (QCheckBox* box : boxes) {
        QVERIFY(!box->isEnabled());
        QVERIFY(!box->isChecked());
    }

    dialogs.open_file_answers = {"/music/a.wav"};
    window.music()->choose_music();
    for (QCheckBox* box : boxes) QVERIFY(box->isEnabled());
    // A simulated mouse click takes the user's path: a disabled box would ignore it, while
    // setChecked() would work regardless and prove less.
    QTest::mouseClick(window.music()->beat_sync(), Qt::LeftButton);
    QVERIFY(window.music()->beat_sync()->isChecked());

    window.music()->choose_music();  // cancelled: the music and the boxes stay
    for (QCheckBox* box : boxes) QVERIFY(box->isEnabled());

    window.music()->remove_music();
    for (QCheckBox* box : boxes) QVERIFY(!box->isEnabled());
}

// Each row gives the button texts to click in order and the fade key expected afterwards. The last
// row clicks one button twice, which must leave that fade on and not switch it off again.
void MusicControlsTest::exactly_one_fade_button_is_shown_on_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("mode");

    QTest::newRow("none at start") << QStringList{} << "none";
    QTest::newRow("in") << QStringList{"▶ フェードIN"} << "in";
    QTest::newRow("out") << QStringList{"◀ フェードOUT"} << "out";
    QTest::newRow("both") << QStringList{"◀▶ 両方"} << "both";
    QTest::newRow("back to none") << QStringList{"◀▶ 両方", "● なし"} << "none";
    QTest::newRow("same button twice") << QStringList{"▶ フェードIN", "▶ フェードIN"} << "in";
}

void MusicControlsTest::exactly_one_fade_button_is_shown_on() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, mode);

    MainWindow window;
    DialogScript dialogs(window);
    for (const QString& text : clicks) {
        QPushButton* button = nullptr;
        for (const auto& entry : window.music()->fade_buttons())
            if (entry.second->text() == text) button = entry.second;
        // Buttons are found by their visible text, so a changed caption ends the test here, naming
        // the text that was sought, before a null pointer is clicked.
        QVERIFY2(button, qPrintable(text));
        QTest::mouseClick(button, Qt::LeftButton);
        // The lit look comes from the style sheet alone. The buttons must not stay pressed or
        // checked, or a second and possibly conflicting mark would appear.
        QVERIFY(!button->isDown());
        QVERIFY(!button->isChecked());
    }
    QCOMPARE(QString::fromLatin1(vistaloom::name_of(window.document().slideshow().music.fade)), mode);
    // A list with the one key passes only if that button is on and the others carry the off style
    // exactly.
    QCOMPARE(keys_shown_on(window), QStringList{mode});
}

QTEST_MAIN(MusicControlsTest)
// "音楽の開始位置:": from the song's start unless chosen otherwise, and
// only with music; the seconds box shows only for a time of its own.
void MusicControlsTest::music_start_follows_its_choice() {
    using vistaloom::MusicStart;
    using vistaloom::MusicStartControls;
    MainWindow window;
    window.show();
    DialogScript dialogs(window);
    QComboBox* combo = window.music()->start()->choices();
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(0), QStringLiteral("曲の最初から"));
    QCOMPARE(combo->itemText(1), QStringLiteral("自動（サビ）"));
    QCOMPARE(combo->currentIndex(), 0);
    QVERIFY(!window.music()->start()->isEnabled());
    // isVisibleTo() asks whether the box would show inside the window, so the answer does not
    // depend on the window really being on screen.
    QVERIFY(!window.music()->start()->seconds()->isVisibleTo(&window));

    dialogs.open_file_answers = {"/music/a.wav"};
    window.music()->choose_music();
    QVERIFY(window.music()->start()->isEnabled());
    // A default MusicStart means the beginning of the song, which matches entry 0 of the choices.
    QCOMPARE(window.document().slideshow().music.start, MusicStart{});
    // The spy is made after the song was chosen, so the count of 1 below belongs to the change of
    // choice alone.
    QSignalSpy changed(window.music()->start(), &MusicStartControls::changed);
    // Looking the entry up by its stored enum value keeps the test independent of the order of the
    // entries.
    combo->setCurrentIndex(combo->findData(static_cast<int>(MusicStartControls::Choice::best_part)));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(window.document().slideshow().music.start, (MusicStart{true, 0}));
    combo->setCurrentIndex(combo->findData(static_cast<int>(MusicStartControls::Choice::seconds)));
    QVERIFY(window.music()->start()->seconds()->isVisibleTo(&window));
    window.music()->start()->seconds()->setValue(12.5);
    QCOMPARE(window.document().slideshow().music.start, (MusicStart{false, 12.5}));

    // Without music nothing is asked of it.
    window.music()->remove_music();
    QVERIFY(!window.music()->start()->isEnabled());
    // Unlike the fade, the start does not outlive the music: the 12.5 seconds are dropped and the
    // default is back.
    QCOMPARE(window.document().slideshow().music.start, MusicStart{});
}

// "時間を指定": the whole song's waveform, its best part marked; a click on
// it picks the time the music begins.
void MusicControlsTest::a_time_is_picked_on_the_songs_waveform() {
    using vistaloom::MusicStartControls;
    using vistaloom::SongWaveform;
    // Declared before the window so that it is destroyed after it; the song file therefore exists
    // for as long as the window may read it.
    QTemporaryDir dir;
    const vistaloom::test_support::MadeUpSong song = vistaloom::test_support::made_up_song();
    const QString music = dir.filePath("song.wav");
    // The song has to be a real file here, because its length and best part are worked out from
    // the samples.
    vistaloom::test_support::write_mono_wav(music.toStdString(), song.sample_rate, song.samples);
    MainWindow window;
    window.resize(1000, 800);
    window.show();
    DialogScript dialogs(window);
    dialogs.open_file_answers = {music};
    window.music()->choose_music();
    SongWaveform* waveform = window.music()->start()->waveform();
    QVERIFY(!waveform->isVisibleTo(&window));
    QVERIFY(!waveform->overview());  // not analysed until a time is to be picked

    // The spy must exist before the choice below, which starts the analysis. wait() sees only
    // signals that arrive while it runs, so the result has to come through the event loop.
    QSignalSpy analysed(waveform, &SongWaveform::analysed);
    QComboBox* combo = window.music()->start()->choices();
    combo->setCurrentIndex(combo->findData(static_cast<int>(MusicStartControls::Choice::seconds)));
    QVERIFY(waveform->isVisibleTo(&window));
    QVERIFY(analysed.wait(30000));
    QVERIFY(waveform->overview());
    QVERIFY(std::abs(waveform->overview()->seconds - 96.5) < 0.1);
    // The generated song tells where its choruses start, and the best part found must lie within
    // 0.07 seconds of the first one.
    QVERIFY(std::abs(waveform->overview()->best_part - song.chorus_starts.front()) < 0.07);

    QTest::mouseClick(waveform, Qt::LeftButton, {}, QPoint(waveform->width() / 2, waveform->height() / 2));
    const double picked = window.document().slideshow().music.start.seconds;
    // The middle of a 96.5 second song is 48.25. The tolerance is the time covered by one pixel
    // plus 0.1: for a waveform 500 pixels wide that is 0.193 + 0.1, or about 0.29 seconds.
    QVERIFY2(std::abs(picked - 96.5 / 2) < 96.5 / waveform->width() + 0.1, qPrintable(QString::number(picked)));
    // Picking a time also has to leave the best-part choice off, since a start holds both values.
    QVERIFY(!window.document().slideshow().music.start.best_part);
}

#include "music_controls_test.moc"
