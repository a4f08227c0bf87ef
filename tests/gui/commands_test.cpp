// SPDX-License-Identifier: GPL-2.0-or-later
// The document and its commands, with no window: each command does, undoes
// and redoes its change and names its step; typing merges per slide and
// field; the rows a step asks to select; the cover through removals; the
// settings that need music; the orders a move makes.
#include <functional>
#include <memory>

#include <QSignalSpy>
#include <QtTest>

#include "commands/add_slides.h"
#include "commands/change_music.h"
#include "commands/change_setting.h"
#include "commands/clear_slides.h"
#include "commands/edit_slides.h"
#include "commands/remove_slides.h"
#include "commands/reorder_slides.h"
#include "commands/set_cover.h"
#include "document/slideshow_document.h"

using vistaloom::AddSlides;
using vistaloom::ChangeMusic;
using vistaloom::ChangeSetting;
using vistaloom::ClearSlides;
using vistaloom::EditSlides;
using vistaloom::RemoveSlides;
using vistaloom::ReorderSlides;
using vistaloom::SetCover;
using vistaloom::Setting;
using vistaloom::SettingValue;
using vistaloom::Slide;
using vistaloom::SlideField;
using vistaloom::Slideshow;
using vistaloom::SlideshowDocument;

// Runs each editing command against a bare SlideshowDocument and checks the slides, the undo stack
// and the signals that result. Small helpers build a document of lettered photos and turn it back
// into a short string such as "*a b c", where the star marks the cover, so that a whole state can
// be compared at once. A command is pushed to the document, which applies it at once, and is then
// driven through the document's own undo stack. Requests for a selection are read from the
// selection_asked signal with a spy, which needs the vector type declared here.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Only the path is set; the other fields keep their defaults, so a later edit of the seconds or
// the caption is a real change.
Slide photo(std::string path) {
    Slide slide;
    slide.path = std::move(path);
    return slide;
}

// A document of `count` slides a.jpg, b.jpg, ... with the cover on `cover`.
std::unique_ptr<SlideshowDocument> document_of(int count, int cover = 0) {
    // The 7 is the seed that the music test later expects to find in the slideshow.
    auto document = std::make_unique<SlideshowDocument>(7);
    Slideshow slideshow;
    // Names run from 'a' upward, so counts of up to 26 stay within the letters.
    for (int i = 0; i < count; ++i)
        slideshow.slides.push_back(photo(std::string(1, static_cast<char>('a' + i)) + ".jpg"));
    slideshow.cover = static_cast<std::size_t>(cover);
    // Replacing the content leaves no undo step: the tests count 1 after their first push.
    document->replace(slideshow);
    return document;
}

// Gives the order of the slides and the place of the cover in one string. An empty document gives
// an empty string, which is what the clear case expects.
QString paths_of(const SlideshowDocument& document) {
    QStringList names;
    for (std::size_t i = 0; i < document.slides().size(); ++i) {
        // Cuts the four characters of ".jpg", so paths given to these tests need an extension of
        // that length.
        const QString name = QString::fromStdString(document.slides()[i].path).chopped(4);
        names.append(static_cast<int>(i) == document.cover() ? QStringLiteral("*") + name : name);
    }
    return names.join(u' ');
}

// Reads the first argument of the latest signal. With no signal at all it returns an empty vector,
// so a test that must prove silence compares the spy's count instead.
std::vector<int> last_asked(const QSignalSpy& spy) {
    return spy.isEmpty() ? std::vector<int>{} : spy.last().at(0).value<std::vector<int>>();
}

}  // namespace

// QtTest runs the private slots in the order they are declared. A slot whose name ends in _data is
// not a test itself: it fills the table for the slot of the same name without the ending.
class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests, so that the spies and data tables can carry std::vector<int> as
    // a meta-type.
    void initTestCase() { qRegisterMetaType<std::vector<int>>(); }
    void each_command_does_undoes_redoes_and_names_itself();
    void every_setting_is_a_named_step();
    void typing_merges_per_slide_and_field();
    void steps_ask_for_the_rows_they_bring_back_or_change();
    void the_cover_keeps_its_row_number_through_a_removal_data();
    void the_cover_keeps_its_row_number_through_a_removal();
    void settings_that_need_music_ask_for_nothing_without_it();
    void moves_make_their_orders_data();
    void moves_make_their_orders();
    void what_may_be_added();
};

// Takes each command through do, undo and redo on a new document of four slides, comparing whole
// slideshows, so that a field left behind by an undo shows up even when the list of paths looks
// right.
void CommandsTest::each_command_does_undoes_redoes_and_names_itself() {
    using Make = std::function<std::unique_ptr<QUndoCommand>(SlideshowDocument&)>;
    // Each case holds a factory rather than a command, because a command is bound to the document
    // it changes and that document is made only inside the loop.
    const struct {
        const char* name;
        Make make;
        // Edits that leave paths and order alone expect the starting list here; for them the proof
        // of a change is the comparison of whole slideshows.
        QString after;  // the list once done
    } cases[] = {
        {"追加", [](SlideshowDocument& d) { return std::make_unique<AddSlides>(d, std::vector<Slide>{photo("e.jpg"), photo("f.jpg")}); },
         "*a b c d e f"},
        {"削除", [](SlideshowDocument& d) { return std::make_unique<RemoveSlides>(d, std::vector<int>{3, 1}); }, "*a c"},
        {"全クリア", [](SlideshowDocument& d) { return std::make_unique<ClearSlides>(d); }, ""},
        {"移動", [](SlideshowDocument& d) {
             // The order for 4 slides that takes row 0 to row 2 is {1, 2, 0, 3}. The star goes
             // with photo a, so a move keeps the cover's photo, unlike a removal, which keeps its
             // row.
             return std::make_unique<ReorderSlides>(d, QStringLiteral("移動"), *vistaloom::order_moving_one(4, 0, 2),
                                                    std::vector<int>{0});
         },
         "b c *a d"},
        {"カバーに設定", [](SlideshowDocument& d) { return std::make_unique<SetCover>(d, 2); }, "a b *c d"},
        {"画像の秒数", [](SlideshowDocument& d) {
             // Two rows changed by one command still make one step on the stack.
             return std::make_unique<EditSlides>(d, SlideField::seconds, std::vector<int>{1, 2},
                                                 [](Slide& s) { s.seconds = 4.5; });
         },
         "*a b c d"},
        {"キャプション", [](SlideshowDocument& d) {
             return std::make_unique<EditSlides>(d, SlideField::caption, std::vector<int>{1},
                                                 [](Slide& s) { s.caption = "海へ"; });
         },
         "*a b c d"},
        {"ファイルを探す", [](SlideshowDocument& d) {
             // The one edit here that shows in the list, since it replaces the path itself: d
             // becomes z.
             return std::make_unique<EditSlides>(d, SlideField::path, std::vector<int>{3},
                                                 [](Slide& s) { s.path = "z.jpg"; });
         },
         "*a b c z"},
        {"動く写真を再生", [](SlideshowDocument& d) {
             return std::make_unique<EditSlides>(d, SlideField::keep_still, std::vector<int>{0},
                                                 [](Slide& s) { s.keep_still = true; });
         },
         "*a b c d"},
        {"音楽を追加", [](SlideshowDocument& d) { return std::make_unique<ChangeMusic>(d, std::vector<std::string>{"/music/song.mp3"}, QStringLiteral("音楽を追加")); },
         "*a b c d"},
    };
    for (const auto& c : cases) {
        auto document = document_of(4);
        // A copy, not a reference: it has to stay as it was while the document changes.
        const Slideshow before = document->slideshow();
        document->push(c.make(*document));
        const Slideshow after = document->slideshow();
        QVERIFY2(after != before, c.name);
        QCOMPARE(paths_of(*document), c.after);
        QCOMPARE(document->undo_stack().count(), 1);
        QCOMPARE(document->undo_stack().undoText(), QString::fromUtf8(c.name));
        document->undo_stack().undo();
        QVERIFY2(document->slideshow() == before, c.name);
        // The name must hold in both directions, for the undo entry and the redo entry.
        QCOMPARE(document->undo_stack().redoText(), QString::fromUtf8(c.name));
        // Redo has to rebuild exactly the state the first push made, not just some changed state.
        document->undo_stack().redo();
        QVERIFY2(document->slideshow() == after, c.name);
    }
}

// Pushes one ChangeSetting per setting and checks the value read back, the signal sent, the name
// of the step and the undo.
void CommandsTest::every_setting_is_a_named_step() {
    // A value other than the default for each, as its control would give it.
    const struct {
        Setting setting;
        // Values have the type the setting is stored in: 7.0 for seconds, a whole 5 for the
        // interval, and choices from an enum cast to int. The comparison with setting() below
        // depends on it.
        SettingValue value;
        const char* name;
    } cases[] = {
        {Setting::seconds_per_slide, 7.0, "1枚の滞在時間"},
        {Setting::transition_interval, 5, "トランジション"},
        {Setting::resize, static_cast<int>(vistaloom::ResizeMode::fill), "リサイズ"},
        {Setting::framing, static_cast<int>(vistaloom::Framing::faces), "構図"},
        {Setting::canvas, static_cast<int>(vistaloom::CanvasShape::square_1_1), "画面比率"},
        {Setting::date_stamp, true, "撮影日を表示"},
        {Setting::moving_photos, true, "動く写真を再生"},
        {Setting::destination, static_cast<int>(vistaloom::Destination::x), "書き出し先"},
        {Setting::fade, static_cast<int>(vistaloom::FadeMode::both), "音楽フェード"},
        {Setting::beat_sync, true, "ビートに合わせる"},
        {Setting::fit_music, true, "動画の長さを音楽に合わせる"},
        {Setting::clip_sound, true, "動画の音声を残す"},
        {Setting::music_start, vistaloom::MusicStart{false, 12.5}, "音楽の開始位置"},
        {Setting::loudness, true, "音量をそろえる"},
        {Setting::title, std::string("夏の京都"), "タイトル"},
        {Setting::subtitle, std::string("家族旅行"), "サブタイトル"},
        {Setting::subtitle_from_dates, true, "撮影日から"},
        {Setting::ending, std::string("おわり"), "エンディング"},
        {Setting::card_seconds, 5.0, "カードの秒数"},
        {Setting::caption_position, static_cast<int>(vistaloom::CaptionPosition::top), "キャプションの位置"},
        {Setting::caption_size, static_cast<int>(vistaloom::CaptionSize::large), "文字の大きさ"},
        {Setting::caption_look, static_cast<int>(vistaloom::CaptionLook::band), "文字の見た目"},
        {Setting::caption_font, static_cast<int>(vistaloom::CaptionFont::mincho), "書体"},
        {Setting::caption_direction, static_cast<int>(vistaloom::CaptionDirection::vertical), "文字の向き"},
    };
    // Ties the table to the program's own list of settings: a setting added there without a case
    // here fails at once.
    QCOMPARE(std::size(cases), vistaloom::setting_rows().size());
    for (const auto& c : cases) {
        auto document = document_of(2);
        // Music comes first because beat_sync and music_start do not reach the slideshow without
        // it, and the check that the slideshow changed would then fail for them.
        document->push(std::make_unique<ChangeMusic>(*document, std::vector<std::string>{"/music/song.mp3"}, QStringLiteral("音楽を追加")));
        const Slideshow before = document->slideshow();
        // Made after the music is pushed, so that only the setting's own signal is counted.
        QSignalSpy changed(document.get(), &SlideshowDocument::changed);
        auto command = std::make_unique<ChangeSetting>(*document, c.setting, c.value);
        // Asked before the push, while the document still holds the old value to compare with.
        QVERIFY(command->changes());
        document->push(std::move(command));
        QVERIFY2(document->slideshow() != before, c.name);
        QCOMPARE(document->setting(c.setting), c.value);
        QCOMPARE(changed.count(), 1);
        // The signal names the setting that changed, so a listener can tell which one it was.
        QCOMPARE(changed[0][0].value<vistaloom::DocumentChange>().setting, c.setting);
        QCOMPARE(document->undo_stack().undoText(), QString::fromUtf8(c.name));
        document->undo_stack().undo();
        // One undo takes back the setting alone; the music pushed before it stays, as it is part
        // of the state kept in before.
        QVERIFY2(document->slideshow() == before, c.name);
    }
}

void CommandsTest::typing_merges_per_slide_and_field() {
    auto document = document_of(3);
    // Stands for one keystroke: each call pushes a separate edit holding the whole text so far,
    // and the merging is left to the stack.
    const auto type = [&](int row, const char* text, SlideField field = SlideField::caption) {
        document->push(std::make_unique<EditSlides>(*document, field, std::vector<int>{row}, [&](Slide& s) {
            if (field == SlideField::caption) s.caption = text;
            else s.seconds = std::stod(text);
        }));
    };
    type(1, "h");
    type(1, "he");
    type(1, "hel");
    // Three pushes on the same slide and field leave one step, holding the last text.
    QCOMPARE(document->undo_stack().count(), 1);
    QCOMPARE(document->slides()[1].caption, std::string("hel"));
    type(2, "x");  // another slide
    type(2, "2", SlideField::seconds);  // another field, whose steps do not merge
    type(2, "3", SlideField::seconds);
    // The steps are the merged caption of row 1, the caption of row 2, and two separate edits of
    // the seconds: 1 + 1 + 2 = 4.
    QCOMPARE(document->undo_stack().count(), 4);
    while (document->undo_stack().canUndo()) document->undo_stack().undo();
    // Undoing the merged step goes straight from "hel" to the empty caption, not back through "he"
    // and "h".
    QCOMPARE(document->slides()[1].caption, std::string());
    QCOMPARE(document->undo_stack().index(), 0);

    // Typed and taken back before a pause: no step is left.
    auto fresh = document_of(2);
    fresh->push(std::make_unique<EditSlides>(*fresh, SlideField::caption, std::vector<int>{0}, [](Slide& s) { s.caption = "a"; }));
    // The merged step would now go from empty to empty, so it is dropped from the stack rather
    // than left as an undo that does nothing.
    fresh->push(std::make_unique<EditSlides>(*fresh, SlideField::caption, std::vector<int>{0}, [](Slide& s) { s.caption.clear(); }));
    QCOMPARE(fresh->undo_stack().count(), 0);
    QVERIFY(!fresh->undo_stack().canUndo());
}

// One document goes through all the parts in turn, and each part relies on the undos before it
// having brought back the five slides.
void CommandsTest::steps_ask_for_the_rows_they_bring_back_or_change() {
    auto document = document_of(5);
    QSignalSpy asked(document.get(), &SlideshowDocument::selection_asked);
    QUndoStack& stack = document->undo_stack();

    // A removal selects the row after it, so that Delete again removes it...
    document->push(std::make_unique<RemoveSlides>(*document, std::vector<int>{1, 2}));
    // Without b and c the list is a d e, and row 1, where the removal began, now holds d.
    QCOMPARE(last_asked(asked), std::vector<int>{1});  // d now
    // ...and the last row's removal the new last.
    document->push(std::make_unique<RemoveSlides>(*document, std::vector<int>{2}));
    QCOMPARE(paths_of(*document), QStringLiteral("*a d"));
    // Row 2 held e and no longer exists in a list of two, so the request falls back to row 1.
    QCOMPARE(last_asked(asked), std::vector<int>{1});
    // Undone, the rows come back selected; redone, the next is selected again.
    stack.undo();
    QCOMPARE(last_asked(asked), std::vector<int>{2});
    stack.undo();
    QCOMPARE(paths_of(*document), QStringLiteral("*a b c d e"));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(last_asked(asked), (std::vector<int>{1, 2}));
    stack.redo();
    QCOMPARE(last_asked(asked), std::vector<int>{1});
    // Back to all five slides, which the order for 5 rows below needs.
    stack.undo();

    // A move keeps the moved row selected, wherever it goes.
    document->push(std::make_unique<ReorderSlides>(*document, QStringLiteral("移動"), *vistaloom::order_moving_one(5, 3, 4),
                                                   std::vector<int>{3}));
    // The request gives the row's new place, 4, and after the undo its old one, 3.
    QCOMPARE(last_asked(asked), std::vector<int>{4});
    stack.undo();
    QCOMPARE(last_asked(asked), std::vector<int>{3});

    // An edit asks for nothing while it is made (its rows are the selected
    // ones), its rows once undone or redone.
    const int before = static_cast<int>(asked.count());
    // The rows are given as 4, 0 and asked for as 0, 4: requests come back in ascending order.
    document->push(std::make_unique<EditSlides>(*document, SlideField::seconds, std::vector<int>{4, 0},
                                                [](Slide& s) { s.seconds = 5.0; }));
    // Compares counts, because the last request would still be the earlier one and could not show
    // that nothing was sent.
    QCOMPARE(asked.count(), before);
    stack.undo();
    QCOMPARE(last_asked(asked), (std::vector<int>{0, 4}));
    stack.redo();
    QCOMPARE(last_asked(asked), (std::vector<int>{0, 4}));

    // An addition undone selects where it was; a setting asks for nothing.
    document->push(std::make_unique<AddSlides>(*document, std::vector<Slide>{photo("f.jpg")}));
    stack.undo();
    // f stood on row 5; with five slides left the nearest row is 4, the last.
    QCOMPARE(last_asked(asked), std::vector<int>{4});
    const int settled = static_cast<int>(asked.count());
    document->push(std::make_unique<ChangeSetting>(*document, Setting::date_stamp, true));
    stack.undo();
    // Covers both the push and the undo of the setting, as the count was taken before either.
    QCOMPARE(asked.count(), settled);
}

// The cover is kept as a row number, not tied to a photo. With the cover on row 2 of a b c d e,
// removing row 0 leaves b c d e and the star on d.
void CommandsTest::the_cover_keeps_its_row_number_through_a_removal_data() {
    QTest::addColumn<int>("cover");
    QTest::addColumn<std::vector<int>>("removed");
    QTest::addColumn<QString>("after");
    // The star passes to the photo that now stands on the cover's row...
    QTest::newRow("rows before it") << 2 << std::vector<int>{0} << "b c *d e";
    // Removing c moves d up to row 2, and d takes the cover.
    QTest::newRow("its own row") << 2 << std::vector<int>{2} << "a b *d e";
    // ...and to the first when that row is gone.
    QTest::newRow("past the end") << 4 << std::vector<int>{1, 3} << "*a c e";
    // Four slides are left, so row 4 is gone and the cover goes to row 0, not to the new last row.
    QTest::newRow("the last row") << 4 << std::vector<int>{4} << "*a b c d";
}

void CommandsTest::the_cover_keeps_its_row_number_through_a_removal() {
    QFETCH(int, cover);
    QFETCH(std::vector<int>, removed);
    QFETCH(QString, after);
    auto document = document_of(5, cover);
    const QString before = paths_of(*document);
    document->push(std::make_unique<RemoveSlides>(*document, removed));
    QCOMPARE(paths_of(*document), after);
    document->undo_stack().undo();
    // The star is part of the string, so this checks that the undo restores the cover as well as
    // the slides.
    QCOMPARE(paths_of(*document), before);
}

// Tells apart two readings of one setting: setting() gives what was chosen, while slideshow()
// gives what the video is asked to do, which leaves out choices that need music.
void CommandsTest::settings_that_need_music_ask_for_nothing_without_it() {
    auto document = document_of(2);
    document->push(std::make_unique<ChangeSetting>(*document, Setting::beat_sync, true));
    document->push(std::make_unique<ChangeSetting>(*document, Setting::music_start, vistaloom::MusicStart{true, 0}));
    document->push(std::make_unique<ChangeSetting>(*document, Setting::fade, static_cast<int>(vistaloom::FadeMode::in)));
    // Chosen, shown by their controls; the video asks for none of them but the fade.
    QCOMPARE(document->setting(Setting::beat_sync), SettingValue(true));
    QVERIFY(!document->slideshow().music.beat_sync);
    // Although the best part was chosen, the slideshow holds the default start as long as there is
    // no music.
    QCOMPARE(document->slideshow().music.start, vistaloom::MusicStart{});
    QVERIFY(document->slideshow().music.fade == vistaloom::FadeMode::in);
    // With music they take effect; without it again, they keep their choice.
    document->push(std::make_unique<ChangeMusic>(*document, std::vector<std::string>{"/music/song.mp3"}, QStringLiteral("音楽を追加")));
    QVERIFY(document->slideshow().music.beat_sync);
    QVERIFY(document->slideshow().music.start.best_part);
    // Takes back only the music. The three settings were pushed before it and stay on the
    // document.
    document->undo_stack().undo();
    QVERIFY(!document->slideshow().music.beat_sync);
    QCOMPARE(document->setting(Setting::beat_sync), SettingValue(true));
    // The seed is the document's.
    QCOMPARE(document->slideshow().seed, std::optional<std::uint64_t>(7));
}

// An order lists, for each new position, the old row that goes there. In the first case {0, 2, 1,
// 3, 4} means that old row 2 now stands second.
void CommandsTest::moves_make_their_orders_data() {
    QTest::addColumn<std::vector<int>>("rows");
    // A gap in the old numbering, from 0 for the top to the count for the end; the rows land just
    // above the slide that had this number.
    QTest::addColumn<int>("before");
    QTest::addColumn<std::vector<int>>("order");  // empty: nothing moves
    QTest::newRow("one row down") << std::vector<int>{1} << 3 << std::vector<int>{0, 2, 1, 3, 4};
    QTest::newRow("one row to the top") << std::vector<int>{3} << 0 << std::vector<int>{3, 0, 1, 2, 4};
    QTest::newRow("rows apart, to the end") << std::vector<int>{0, 2} << 5 << std::vector<int>{1, 3, 4, 0, 2};
    // The rows arrive as 4, 0 but are placed as 0, 4: moved slides keep their order in the list,
    // whatever order they were picked in.
    QTest::newRow("rows apart, gathered between") << std::vector<int>{4, 0} << 2 << std::vector<int>{1, 0, 4, 2, 3};
    // The gap before row 3 is right below row 2, so the row would land where it already stands.
    QTest::newRow("onto itself") << std::vector<int>{2} << 3 << std::vector<int>{};
    QTest::newRow("nothing") << std::vector<int>{} << 1 << std::vector<int>{};
}

void CommandsTest::moves_make_their_orders() {
    QFETCH(std::vector<int>, rows);
    QFETCH(int, before);
    QFETCH(std::vector<int>, order);
    const auto made = vistaloom::order_moving(5, rows, before);
    // A move that changes nothing gives no order at all; value_or turns that into the empty vector
    // the table uses.
    QCOMPARE(made.value_or(std::vector<int>{}), order);
    // The edges of a single move.
    QVERIFY(!vistaloom::order_moving_one(5, 0, -1));
    QVERIFY(!vistaloom::order_moving_one(5, 4, 5));
    // Here the last number is the row where the slide ends up, not a gap as in order_moving: row 4
    // goes to row 3 and old row 3 drops below it.
    QCOMPARE(*vistaloom::order_moving_one(5, 4, 3), (std::vector<int>{0, 1, 2, 4, 3}));
}

// The limit is 50 slides, so starting from 48 leaves room for two.
void CommandsTest::what_may_be_added() {
    Slideshow slideshow;
    for (int i = 0; i < 48; ++i) slideshow.slides.push_back(photo("/p/" + std::to_string(i) + ".jpg"));
    // Duplicates are skipped; the limit stops this path and all after it.
    const auto adding = vistaloom::slides_to_add(slideshow, {"/p/3.jpg", "/q/a.jpg", "/q/a.jpg", "/q/b.jpg", "/q/c.jpg"});
    // /p/3.jpg is already there, /q/a.jpg counts once as slide 49 and /q/b.jpg is slide 50;
    // /q/c.jpg finds no room and sets full.
    QCOMPARE(adding.slides.size(), std::size_t{2});
    QCOMPARE(adding.slides[1].path, std::string("/q/b.jpg"));
    QVERIFY(adding.full);
    // Adds two empty slides to reach the limit exactly.
    slideshow.slides.resize(50);
    const auto full = vistaloom::slides_to_add(slideshow, {"/p/3.jpg"});
    QVERIFY(full.slides.empty());
    // The path is already in the slideshow and would be skipped anyway, yet full is reported: the
    // limit counts before the check for duplicates.
    QVERIFY(full.full);
    slideshow.slides.resize(2);
    // With room left, a duplicate adds nothing and does not count as being full.
    QVERIFY(!vistaloom::slides_to_add(slideshow, {"/p/0.jpg"}).full);
}

// Starts a core application without a GUI, which is enough for a document and its undo stack and
// needs no display.
QTEST_GUILESS_MAIN(CommandsTest)
#include "commands_test.moc"
