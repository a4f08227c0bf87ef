// SPDX-License-Identifier: GPL-2.0-or-later
// The window as it first appears, the looks it switches between, its
// tooltips, and the information dialog.
#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include "app/app_constants.h"
#include "inspector/caption_editor.h"
#include "window/main_window.h"
#include "support/window_steps.h"
#include "support/dialog_script.h"
#include "support/find_button.h"
#include "support/test_images.h"
#include "app/styles.h"

using vistaloom::MainWindow;
using vistaloom::test_support::DialogScript;
using vistaloom::test_support::find_button;
using namespace vistaloom::test_support;

namespace {

// Compared with styleSheet() as one exact string, so the spaces at the joins count as much as the
// colours. The chosen fade shows only through this style, for the buttons are not checkable.
const QString FADE_ON = QStringLiteral(
    "background-color: #1565C0; color: white; font-weight: bold; border-radius: 4px; "
    "padding: 4px 8px;");
const QString FADE_OFF = QStringLiteral("border-radius: 4px; padding: 4px 8px;");



// WCAG's relative luminance of "#RRGGBB".
double luminance(const QString& hex) {
    // Components come out as fractions from 0 to 1, the range the formula below expects, not 0 to
    // 255.
    const QColor color(hex);
    const auto linear = [](double c) {
        // Undoes the sRGB gamma: very dark channels lie on a straight line, the rest on a power
        // curve. 1.0 stays 1.0, while 0x15, about 0.082, becomes about 0.0075.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives 1 and black 0.
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

// The same for either order of the two colours. The 0.05 keeps the divisor above zero and bounds
// the ratio: black and white give 1.05 / 0.05 = 21, equal colours give 1.
double contrast(const QString& a, const QString& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every "#RRGGBB" after `property` in `style`.
QStringList colours_after(const QString& style, const QString& property) {
    QStringList colours;
    // `property` goes into the pattern unescaped, so a caller can pass an expression with a
    // lookbehind or a number class. It must hold no capturing group of its own, or captured(1)
    // below would no longer be the colour.
    const QRegularExpression pattern(property + QStringLiteral(R"(\s*(#[0-9A-Fa-f]{6}))"));
    // Matches are kept in the order of the text, repeats included, so a caller can count on the
    // size of the list.
    for (const auto& match : pattern.globalMatch(style)) colours.append(match.captured(1));
    return colours;
}

// The tooltip window Qt shows for `text`, once shown.
QWidget* shown_tooltip(const QString& text, QWidget* over) {
    QToolTip::showText(over->mapToGlobal(QPoint(10, 10)), text, over);
    // Qt's tooltip label is a private class, so it can only be found by its class name among the
    // top-level widgets.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible()) return widget;
    return nullptr;
}

}  // namespace

// Each test that needs a window builds its own, so no state passes from one to the next. Qt Test
// calls a slot ending in _data first to fill a table, then runs the slot of the same name once for
// each row.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void starts_idle_with_every_control_in_its_first_state();
    void cannot_shrink_below_its_minimum_size();
    void its_panes_never_overlap_and_the_list_shows_eight_rows_data();
    void its_panes_never_overlap_and_the_list_shows_eight_rows();
    void duration_spin_box_stays_between_1_and_15();
    void fade_buttons_are_plain_buttons_in_the_listed_order();
    void progress_percentage_is_readable_on_both_looks_data();
    void progress_percentage_is_readable_on_both_looks();
    void disabled_generate_button_looks_disabled();
    void long_tooltips_wrap();
    void information_dialog_text();
};

// The window is never shown here, so isVisible() would be false for all its parts; the checks ask
// isVisibleTo() or isHidden() instead.
void MainWindowTest::starts_idle_with_every_control_in_its_first_state() {
    MainWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Vistaloom v1.2 - by Vistaloom Project"));
    QCOMPARE(window.document().slide_count(), 0);
    QCOMPARE(photo_view(window).model(), &photos(window));
    QCOMPARE(photo_view(window).selectionMode(), QAbstractItemView::ExtendedSelection);
    // The cover is 0 even with no slides, and the label then reads "未設定"; the number alone does
    // not tell that there is a cover.
    QCOMPARE(window.document().cover(), 0);
    QCOMPARE(window.photo_list()->count_label()->text(), QStringLiteral("画像: 0 枚  ／  カバー: 未設定"));
    QVERIFY(window.document().slideshow().music.songs.empty());
    QCOMPARE(window.music()->music_label()->text(), QStringLiteral("音楽未選択"));
    QCOMPARE(window.music()->music_label()->styleSheet(), QStringLiteral("color: gray;"));
    QCOMPARE(QString::fromLatin1(vistaloom::name_of(window.document().slideshow().music.fade)), QStringLiteral("none"));
    // Index 0 is the key "none"; the test of the listed order below holds the keys to these
    // places.
    QCOMPARE(window.music()->fade_buttons()[0].second->styleSheet(), FADE_ON);
    for (QPushButton* off : {window.music()->fade_buttons()[1].second, window.music()->fade_buttons()[2].second, window.music()->fade_buttons()[3].second})
        QCOMPARE(off->styleSheet(), FADE_OFF);
    QCOMPARE(window.settings()->seconds()->value(), 3);
    // The list needs its own parentheses: the preprocessor does not group by braces and would
    // split the macro's arguments at the commas.
    QCOMPARE(combo_items(window.settings()->interval()),
             (QStringList{"フルオート (全切替)", "1枚ごと", "3枚ごと", "5枚ごと", "なし"}));
    QCOMPARE(window.settings()->interval()->currentText(), QStringLiteral("フルオート (全切替)"));
    QCOMPARE(combo_items(window.settings()->resize()),
             (QStringList{"画面に収める (ぼかし背景)", "画面いっぱいに拡大"}));
    QCOMPARE(window.settings()->resize()->currentText(), QStringLiteral("画面に収める (ぼかし背景)"));
    QCOMPARE(combo_items(window.settings()->framing()), (QStringList{"中央", "顔を優先"}));
    QCOMPARE(window.settings()->framing()->currentText(), QStringLiteral("中央"));
    QCOMPARE(combo_items(window.settings()->canvas()),
             (QStringList{"9:16（縦）", "4:5", "1:1（正方形）", "16:9（横）"}));
    QCOMPARE(window.settings()->canvas()->currentText(), QStringLiteral("9:16（縦）"));
    // The date stamp among the video settings, off; the caption field by
    // the photo list, empty until a photo is chosen.
    QCOMPARE(window.settings()->date_stamp()->text(), QStringLiteral("撮影日を表示"));
    QVERIFY(!window.settings()->date_stamp()->isChecked());
    QCOMPARE(window.settings()->title(), QStringLiteral("3. 動画設定"));
    QVERIFY(window.settings()->isAncestorOf(window.settings()->date_stamp()));
    // The settings made once a video fold away until opened.
    QVERIFY(!window.settings()->date_stamp()->isVisibleTo(&window));
    // The section opens by a click on its button, as a user would do it; the same date stamp then
    // counts as visible within the window without the window being shown.
    window.settings()->more()->click();
    QVERIFY(window.settings()->date_stamp()->isVisibleTo(&window));
    QVERIFY(window.settings()->moving_photos()->isChecked());
    // The caption among the editors of the selected slide.
    QCOMPARE(window.inspector()->title(), QStringLiteral("選択したスライド"));
    QVERIFY(window.inspector()->isAncestorOf(window.inspector()->caption()->editor()));
    QStringList caption_labels;
    // findChildren also looks into nested widgets, so the label may stand anywhere below the
    // editor's parent, among others.
    for (const QLabel* label : window.inspector()->caption()->editor()->parentWidget()->findChildren<QLabel*>()) {
        caption_labels.append(label->text());
    }
    QVERIFY(caption_labels.contains(QStringLiteral("キャプション:")));
    QVERIFY(window.inspector()->caption()->editor()->toPlainText().isEmpty());
    QVERIFY(!window.inspector()->caption()->editor()->isEnabled());
    QVERIFY(window.run()->status_label()->text().isEmpty());
    // isHidden() tells that the bar itself is hidden, and not merely that its window is not on
    // screen yet.
    QVERIFY(window.run()->progress_bar()->isHidden());
    QCOMPARE(window.run()->progress_bar()->styleSheet(), vistaloom::STYLE_PROGRESS_NORMAL);
    QVERIFY(window.run()->preview_button()->isEnabled());
    QVERIFY(window.run()->generate_button()->isEnabled());
    QCOMPARE(window.run()->generate_button()->text(), QStringLiteral("▶  動画を生成 (MP4)"));
    QCOMPARE(window.run()->preview_button()->text(), QStringLiteral("👁  プレビュー"));
    QVERIFY(!window.run()->worker());
    QVERIFY(!window.run()->writing());
}

void MainWindowTest::cannot_shrink_below_its_minimum_size() {
    MainWindow window;
    window.show();
    // Both sides lie below the minimum, so one call tests both: 400 becomes 1160 and 300 becomes
    // 740. The "least size" rows of the next test use the same numbers and must change with them.
    window.resize(400, 300);
    QCOMPARE(window.size(), QSize(1160, 740));
}

void MainWindowTest::its_panes_never_overlap_and_the_list_shows_eight_rows_data() {
    // QFETCH finds a column by name and type, so both must agree with the test's own variables.
    // The rows cross two window sizes with the section closed and open.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("opened");  // the settings' section that folds
    QTest::newRow("first size") << QSize(1280, 800) << false;
    QTest::newRow("first size, settings open") << QSize(1280, 800) << true;
    QTest::newRow("least size") << QSize(1160, 740) << false;
    QTest::newRow("least size, settings open") << QSize(1160, 740) << true;
}

// Every pane gets at least the room its contents ask for, so no widget is
// squeezed over another; at the first size the list shows eight rows.
void MainWindowTest::its_panes_never_overlap_and_the_list_shows_eight_rows() {
    QFETCH(QSize, size);
    QFETCH(bool, opened);
    QTemporaryDir dir;
    MainWindow window;
    DialogScript dialogs(window);
    QCOMPARE(window.size(), QSize(1280, 800));  // as it opens
    QStringList paths;
    for (int i = 0; i < 12; ++i)
        paths.append(vistaloom::test_support::write_image(dir, QStringLiteral("photo%1.png").arg(i), 40, 30));
    // Twelve rows are more than the eight the list must show, so the layout is judged with a list
    // that is filled.
    window.photo_list()->add_files(paths);
    if (opened) window.settings()->more()->click();
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A window can end up larger than asked when its minimum is larger. The checks below mean
    // something only at the size the row names.
    QCOMPARE(window.size(), size);
    const QWidget* central = window.centralWidget();
    QVERIFY2(central->minimumSizeHint().width() <= central->width() &&
                 central->minimumSizeHint().height() <= central->height(),
             qPrintable(QStringLiteral("%1 × %2 asked, %3 × %4 given")
                            .arg(central->minimumSizeHint().width())
                            .arg(central->minimumSizeHint().height())
                            .arg(central->width())
                            .arg(central->height())));
    // Neither does any shown widget overlap a shown sibling.
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        // Among the widgets laid out by their parent (not the parts of a
        // scroll area, a spin box or a combo box).
        if (!widget->isVisible() || widget->isWindow() || widget->parentWidget()->layout() == nullptr) continue;
        // children() also returns layouts and other objects that are no widgets, hence the cast.
        // Each pair comes up twice, once from either side, which changes nothing.
        for (const QObject* other : widget->parentWidget()->children()) {
            const auto* sibling = qobject_cast<const QWidget*>(other);
            if (!sibling || sibling == widget || !sibling->isVisible() || sibling->isWindow()) continue;
            // Both geometries are in the coordinates of the same parent and can be compared
            // directly. Rectangles that only touch edge to edge do not intersect.
            QVERIFY2(!widget->geometry().intersects(sibling->geometry()),
                     qPrintable(widget->objectName() + QStringLiteral(" (") + widget->metaObject()->className() +
                                QStringLiteral(") over ") + sibling->metaObject()->className()));
        }
    }
    if (size == QSize(1280, 800)) {
        const QListView& list = photo_view(window);
        // The height of the first row stands for all of them.
        const int row_height = list.visualRect(photos(window).index(0)).height();
        // A row that is not laid out has an empty rectangle; this stops the test before the
        // division by its height.
        QVERIFY(row_height > 0);
        // The integer division counts whole rows only: at 50 px a row, 400 px make 8 and pass, 399
        // px make 7 and fail.
        QVERIFY2(list.viewport()->height() / row_height >= 8,
                 qPrintable(QStringLiteral("%1 px a row, %2 px").arg(row_height).arg(list.viewport()->height())));
    }
}

void MainWindowTest::duration_spin_box_stays_between_1_and_15() {
    MainWindow window;
    QSpinBox* spin = window.settings()->seconds();
    // setValue() clamps instead of refusing: 0 becomes 1, and 16 below becomes 15.
    spin->setValue(0);
    QCOMPARE(spin->value(), 1);
    spin->setValue(16);
    QCOMPARE(spin->value(), 15);
    spin->setValue(1);
    // Stepping is tested apart from setValue(), since a spin box set to wrap would jump from 1 to
    // 15 here.
    spin->stepDown();
    QCOMPARE(spin->value(), 1);
}

void MainWindowTest::fade_buttons_are_plain_buttons_in_the_listed_order() {
    MainWindow window;
    QStringList keys;
    // The buttons come as pairs of key and button, and other checks reach them by index, so their
    // order is part of what is held fixed.
    for (const auto& [key, button] : window.music()->fade_buttons()) {
        keys.append(key);
        QVERIFY(!button->isCheckable());
    }
    QCOMPARE(keys, (QStringList{"none", "in", "out", "both"}));
    QCOMPARE(window.music()->fade_buttons()[1].second->text(), QStringLiteral("▶ フェードIN"));
    QCOMPARE(window.music()->fade_buttons()[3].second->toolTip(),
             QStringLiteral("冒頭フェードイン＋末尾フェードアウト（両方適用）"));
}

void MainWindowTest::progress_percentage_is_readable_on_both_looks_data() {
    QTest::addColumn<QString>("style");
    QTest::newRow("preparing") << vistaloom::STYLE_PROGRESS_NORMAL;
    QTest::newRow("writing") << vistaloom::STYLE_PROGRESS_WRITING;
}

void MainWindowTest::progress_percentage_is_readable_on_both_looks() {
    QFETCH(QString, style);
    // The percentage stands in the middle of the bar: over the chunk's
    // gradient as it grows, and over the empty background.
    const QStringList text = colours_after(style, QStringLiteral(R"((?<![-\w])color:)"));
    // The lookbehind keeps "color:" from matching inside "background-color:". Exactly one match
    // also makes text[0] valid below.
    QCOMPARE(text.size(), 1);
    QStringList behind = colours_after(style, QStringLiteral("background-color:"));
    behind += colours_after(style, QStringLiteral(R"(stop:[\d.]+)"));
    // Without the count, a colour written in another form, such as a name, would drop out of the
    // list unseen and the loop would pass without it.
    QCOMPARE(behind.size(), 4);
    // 4.5 is the least contrast WCAG's level AA asks of normal text.
    for (const QString& colour : behind)
        QVERIFY2(contrast(text[0], colour) >= 4.5,
                 qPrintable(QStringLiteral("%1 on %2: %3").arg(text[0], colour)
                                .arg(contrast(text[0], colour))));
}

void MainWindowTest::disabled_generate_button_looks_disabled() {
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPushButton* button = window.run()->generate_button();
    // The button's face, clear of its rounded corners and of its text.
    const auto face = [&] {
        // grab() paints the button as it is at that moment, so no repaint has to be awaited after
        // setEnabled(false).
        const QImage image = button->grab().toImage();
        // Taken as fractions of the image's own size, so the point holds at other scale factors:
        // an image 240 wide is read at x = 20.
        return image.pixelColor(image.width() / 12, image.height() / 2);
    };
    const QColor enabled = face();
    // Saturation runs from 0, a pure grey, to 255. The gap between the two limits, 100 and 30,
    // means the look has to change clearly, not by a shade.
    QVERIFY2(enabled.hsvSaturation() > 100, qPrintable(enabled.name()));
    button->setEnabled(false);
    const QColor disabled = face();
    QVERIFY2(disabled.hsvSaturation() < 30, qPrintable(disabled.name()));
}

void MainWindowTest::long_tooltips_wrap() {
    QTemporaryDir dir;
    // A file that is no image, so that its row gets a tooltip; the long name makes for a long
    // text.
    const QString broken = vistaloom::test_support::write_garbage(
        dir, QStringLiteral("a-photo-with-a-rather-long-name-from-a-phone.png"));
    MainWindow window;
    DialogScript dialogs(window);
    window.photo_list()->add_files({broken});
    // The tooltip is not there at once after the file is added, so the check is repeated until it
    // is or the time runs out.
    QTRY_VERIFY(photos(window).index(0).data(Qt::ToolTipRole).isValid());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A row's tooltip comes from the model and not from a widget, so the search through the
    // widgets below would miss it.
    QStringList tooltips = {photos(window).index(0).data(Qt::ToolTipRole).toString()};
    for (const QWidget* widget : window.findChildren<QWidget*>())
        if (!widget->toolTip().isEmpty()) tooltips.append(widget->toolTip());
    // Makes sure the loop below has a fair number of texts to try.
    QVERIFY(tooltips.size() >= 8);
    // The width of "あ" in the tooltip's own font, so the limit follows whatever font the system
    // uses.
    const int full_width = QFontMetrics(QToolTip::font()).horizontalAdvance(QChar(0x3042));
    for (const QString& tooltip : tooltips) {
        QWidget* shown = shown_tooltip(tooltip, &window);
        QVERIFY(shown);
        // Put together now, because showing the comparison text further down can change this same
        // tooltip window.
        const QString seen = QStringLiteral("%1 × %2: %3").arg(shown->width()).arg(shown->height()).arg(tooltip);
        // Never wider than about forty full-width characters: a longer
        // sentence takes more lines instead...
        QVERIFY2(shown->width() <= 40 * full_width, qPrintable(seen));
        // ...while a short one keeps a line for each line of its text.
        if (!Qt::mightBeRichText(tooltip)) {
            // Read before the second tooltip is shown, for the same reason. This applies to each
            // plain text whatever its length, so a plain sentence that wraps fails; rich text is
            // left out because its line breaks do not show as newlines.
            const int height = shown->height();
            // Builds a text of as many short lines: two newlines in the tooltip make "あ" three
            // times, and chopped(1) drops the newline left over at the end, which would add a
            // fourth line.
            const QString as_many_lines = QStringLiteral("あ\n").repeated(tooltip.count(u'\n') + 1).chopped(1);
            QVERIFY2(height <= shown_tooltip(as_many_lines, &window)->height(), qPrintable(seen));
        }
        QToolTip::hideText();
    }
}

void MainWindowTest::information_dialog_text() {
    MainWindow window;
    // Set up before the click, so that the box it opens is recorded in `messages`.
    DialogScript dialogs(window);
    QPushButton* info = find_button(window, QStringLiteral("バージョン・免責事項"));
    QVERIFY(info);
    QVERIFY(info->isFlat());
    info->click();

    QCOMPARE(dialogs.messages.size(), 1);
    const auto& shown = dialogs.messages.first();
    QCOMPARE(shown.icon, QMessageBox::Information);
    QCOMPARE(shown.title, QStringLiteral("Vistaloom - 情報・免責事項"));
    const QStringList lines = shown.text.split(u'\n');
    // split() keeps empty parts, so the blank lines of the text count among the ten and stand as
    // "" in the list below.
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines.mid(0, 9),
             (QStringList{"Vistaloom  v1.2", "製作者: Vistaloom Project",
                          "問い合わせ: support@vistaloom.example", "", "【免責事項】",
                          "本ソフトウェアの使用により生じた損害・損失について、",
                          "製作者は一切の責任を負いません。",
                          "著作権のある素材の使用は、利用者の責任において行ってください。", ""}));
    // The last line is checked only for the name and the sign, so its other words may change
    // without failing the test.
    QVERIFY(lines.last().contains(QStringLiteral("Vistaloom Project")));
    QVERIFY(lines.last().contains(QStringLiteral("©")));
}

// Written out instead of QTEST_MAIN because the platform is chosen when QApplication is
// constructed; the variable must be set before that. The directory lives until main returns, so
// the file stays in place throughout the run.
int main(int argc, char** argv) {
    // A desktop screen of the usual width. The offscreen platform's own is
    // 800 pixels wide, and Qt wraps whatever is wider than the screen by
    // itself: a tooltip spanning half a real screen would go unseen.
    QTemporaryDir config;
    // Only the bare name matches: a real desktop, or an offscreen platform already given options,
    // is left as it is.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && config.isValid()) {
        QFile screens(config.filePath(QStringLiteral("screens.json")));
        if (screens.open(QIODevice::WriteOnly)) {
            screens.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920,
                            "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            // Closing writes out what is buffered, so the file is complete before Qt reads it.
            screens.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
        }
    }
    QApplication app(argc, argv);
    MainWindowTest test;
    // Tells Qt Test where this source file lies, as QTEST_MAIN would have done.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
