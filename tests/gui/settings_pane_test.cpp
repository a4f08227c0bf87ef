// SPDX-License-Identifier: GPL-2.0-or-later
// The settings' fold: the title and end cards' words, each one step once
// typed and refused past 100 characters as they are typed, the subtitle
// from the photos' days, the cards' seconds, and the captions' look for the
// whole video.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

#include <vistaloom/caption_text.h>

#include "support/dialog_script.h"
#include "support/window_steps.h"
#include "window/main_window.h"

using vistaloom::MainWindow;
using vistaloom::test_support::DialogScript;
using namespace vistaloom::test_support;

class SettingsPaneTest : public QObject {
    Q_OBJECT
private slots:
    void the_fold_has_three_tabs();
    void card_words_are_one_step_once_typed();
    void card_words_past_100_characters_are_refused_as_typed();
    void the_subtitle_comes_from_the_dates_when_ticked();
    void the_captions_look_for_the_whole_video();
};

void SettingsPaneTest::the_fold_has_three_tabs() {
    MainWindow window;
    vistaloom::SettingsPane& settings = *window.settings();
    QVERIFY(!settings.more_tabs()->isVisibleTo(&settings));
    settings.more()->click();
    QVERIFY(settings.more_tabs()->isVisibleTo(&settings));
    QCOMPARE(settings.more_tabs()->count(), 3);
    QCOMPARE(settings.more_tabs()->tabText(0), QStringLiteral("映像"));
    QCOMPARE(settings.more_tabs()->tabText(1), QStringLiteral("カード"));
    QCOMPARE(settings.more_tabs()->tabText(2), QStringLiteral("文字"));
    // Each tab shows its own controls.
    QVERIFY(settings.interval()->isVisibleTo(&settings));
    QVERIFY(!settings.card_title()->isVisibleTo(&settings));
    settings.more_tabs()->setCurrentIndex(1);
    QVERIFY(settings.card_title()->isVisibleTo(&settings));
    QVERIFY(!settings.interval()->isVisibleTo(&settings));
}

void SettingsPaneTest::card_words_are_one_step_once_typed() {
    MainWindow window;
    DialogScript dialogs(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    vistaloom::SettingsPane& settings = *window.settings();
    settings.more()->click();
    settings.more_tabs()->setCurrentIndex(1);
    const int steps = window.document().undo_stack().count();
    const struct {
        QLineEdit* field;
        std::string vistaloom::Cards::*words;
        const char* step;
    } fields[] = {
        {settings.card_title(), &vistaloom::Cards::title, "元に戻す: タイトル"},
        {settings.card_subtitle(), &vistaloom::Cards::subtitle, "元に戻す: サブタイトル"},
        {settings.card_ending(), &vistaloom::Cards::ending, "元に戻す: エンディング"},
    };
    for (const auto& f : fields) {
        type_and_enter(f.field, QStringLiteral("夏の京都"));
        QCOMPARE(window.document().slideshow().cards.*f.words, std::string("夏の京都"));
        QCOMPARE(undo_text(window), QString::fromUtf8(f.step));
    }
    QCOMPARE(window.document().undo_stack().count(), steps + 3);
    // Undone, the field shows the words as they are then.
    undo(window);
    QVERIFY(settings.card_ending()->text().isEmpty());
    QVERIFY(window.document().slideshow().cards.ending.empty());

    // The cards' seconds: 1 to 15, each change a step.
    QSpinBox* seconds = settings.card_seconds();
    QCOMPARE(seconds->value(), 3);
    seconds->setValue(16);
    QCOMPARE(seconds->value(), 15);
    QCOMPARE(window.document().slideshow().cards.seconds, 15.0);
    QCOMPARE(undo_text(window), QStringLiteral("元に戻す: カードの秒数"));
    seconds->setValue(0);
    QCOMPARE(window.document().slideshow().cards.seconds, 1.0);
    // A number typed is one step once entered, not a step a keystroke.
    const int before_typing = window.document().undo_stack().count();
    seconds->setFocus();
    seconds->selectAll();
    QTest::keyClicks(seconds, QStringLiteral("12"));
    QCOMPARE(window.document().slideshow().cards.seconds, 1.0);
    QTest::keyClick(seconds, Qt::Key_Return);
    QCOMPARE(window.document().slideshow().cards.seconds, 12.0);
    QCOMPARE(window.document().undo_stack().count(), before_typing + 1);
}

// A key or an input method's commit that would make the words longer than
// 100 characters is refused; a pasted text as well, whole. Characters are
// counted as the engine counts them: an emoji is one.
void SettingsPaneTest::card_words_past_100_characters_are_refused_as_typed() {
    MainWindow window;
    DialogScript dialogs(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.settings()->more()->click();
    window.settings()->more_tabs()->setCurrentIndex(1);
    QLineEdit* title = window.settings()->card_title();
    type_and_enter(title, QString(99, QChar(0x65C5)) + QStringLiteral("🌸"));  // 100 characters, 101 UTF-16 units
    QCOMPARE(title->text().size(), 101);
    QCOMPARE(vistaloom::caption_length(window.document().slideshow().cards.title), std::size_t{100});
    const int steps = window.document().undo_stack().count();
    type_and_enter(title, QStringLiteral("旅"));
    QTest::keyClicks(title, QStringLiteral("x"));
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(vistaloom::caption_length(title->text().toStdString()), std::size_t{100});
    QCOMPARE(window.document().undo_stack().count(), steps);  // nothing changed
    // A text pasted over the whole: refused whole.
    title->selectAll();
    type_and_enter(title, QString(101, QChar('a')));
    QCOMPARE(vistaloom::caption_length(title->text().toStdString()), std::size_t{100});
    QVERIFY(title->text().endsWith(QStringLiteral("🌸")));
}

void SettingsPaneTest::the_subtitle_comes_from_the_dates_when_ticked() {
    MainWindow window;
    DialogScript dialogs(window);
    vistaloom::SettingsPane& settings = *window.settings();
    QVERIFY(settings.card_subtitle()->isEnabled());
    settings.subtitle_from_dates()->setChecked(true);
    QVERIFY(window.document().slideshow().cards.subtitle_from_dates);
    QVERIFY(!settings.card_subtitle()->isEnabled());
    QCOMPARE(undo_text(window), QStringLiteral("元に戻す: 撮影日から"));
    undo(window);
    QVERIFY(!settings.subtitle_from_dates()->isChecked());
    QVERIFY(settings.card_subtitle()->isEnabled());
}

void SettingsPaneTest::the_captions_look_for_the_whole_video() {
    using vistaloom::CaptionStyle;
    MainWindow window;
    DialogScript dialogs(window);
    const auto& combos = window.settings()->caption_choices();
    const struct {
        QStringList items;  // the default first
        const char* step;
        bool (*changed)(const CaptionStyle& style);  // by the last item
    } choices[] = {
        {{"下", "中央", "上"}, "元に戻す: キャプションの位置",
         [](const CaptionStyle& s) { return s.position == vistaloom::CaptionPosition::top; }},
        {{"小", "中", "大"}, "元に戻す: 文字の大きさ",
         [](const CaptionStyle& s) { return s.size == vistaloom::CaptionSize::large; }},
        {{"影", "縁取り", "帯"}, "元に戻す: 文字の見た目",
         [](const CaptionStyle& s) { return s.look == vistaloom::CaptionLook::band; }},
        {{"ゴシック", "明朝"}, "元に戻す: 書体",
         [](const CaptionStyle& s) { return s.font == vistaloom::CaptionFont::mincho; }},
        {{"横書き", "縦書き"}, "元に戻す: 文字の向き",
         [](const CaptionStyle& s) { return s.direction == vistaloom::CaptionDirection::vertical; }},
    };
    for (std::size_t i = 0; i < combos.size(); ++i) {
        QComboBox* combo = combos[i];
        QCOMPARE(combo_items(combo), choices[i].items);
        // Shown as the video has it: the medium size, else the first item.
        QCOMPARE(combo->currentIndex(), i == 1 ? 1 : 0);
        combo->setCurrentIndex(combo->count() - 1);
        QVERIFY(choices[i].changed(window.document().slideshow().caption_style));
        QCOMPARE(undo_text(window), QString::fromUtf8(choices[i].step));
    }
    undo(window);
    QCOMPARE(combos[4]->currentIndex(), 0);
    QCOMPARE(window.document().slideshow().caption_style.direction, vistaloom::CaptionDirection::horizontal);
}

QTEST_MAIN(SettingsPaneTest)
#include "settings_pane_test.moc"
