// SPDX-License-Identifier: GPL-2.0-or-later
// The window as it first appears, and the information dialog.
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "app_constants.h"
#include "main_window.h"
#include "support/dialog_script.h"
#include "support/find_button.h"

using vistaloom::MainWindow;
using vistaloom::test_support::DialogScript;
using vistaloom::test_support::find_button;

namespace {

const QString FADE_ON = QStringLiteral(
    "background-color: #1565C0; color: white; font-weight: bold; border-radius: 4px; "
    "padding: 4px 8px;");
const QString FADE_OFF = QStringLiteral("border-radius: 4px; padding: 4px 8px;");

QStringList combo_items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items.append(combo->itemText(i));
    return items;
}


}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void starts_idle_with_every_control_in_its_first_state();
    void cannot_shrink_below_its_minimum_size();
    void duration_spin_box_stays_between_1_and_15();
    void fade_buttons_are_plain_buttons_in_the_listed_order();
    void information_dialog_text();
};

void MainWindowTest::starts_idle_with_every_control_in_its_first_state() {
    MainWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Vistaloom v1.2 - by Vistaloom Project"));
    QCOMPARE(window.photos->rowCount(), 0);
    QCOMPARE(window.img_list->model(), window.photos);
    QCOMPARE(window.img_list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(window.photos->cover(), 0);
    QCOMPARE(window.img_count_label->text(), QStringLiteral("画像: 0 枚  ／  カバー: 未設定"));
    QVERIFY(window.audio_file.isEmpty());
    QCOMPARE(window.audio_label->text(), QStringLiteral("音楽未選択"));
    QCOMPARE(window.audio_label->styleSheet(), QStringLiteral("color: gray;"));
    QCOMPARE(window._fade_mode, QStringLiteral("none"));
    QCOMPARE(window.btn_fade_none->styleSheet(), FADE_ON);
    for (QPushButton* off : {window.btn_fade_in, window.btn_fade_out, window.btn_fade_both})
        QCOMPARE(off->styleSheet(), FADE_OFF);
    QCOMPARE(window.spin_duration->value(), 3);
    QCOMPARE(combo_items(window.combo_interval),
             (QStringList{"フルオート (全切替)", "1枚ごと", "3枚ごと", "5枚ごと", "なし"}));
    QCOMPARE(window.combo_interval->currentText(), QStringLiteral("フルオート (全切替)"));
    QCOMPARE(combo_items(window.combo_resize),
             (QStringList{"画面に収める (ぼかし背景)", "画面いっぱいに拡大"}));
    QCOMPARE(window.combo_resize->currentText(), QStringLiteral("画面に収める (ぼかし背景)"));
    QCOMPARE(combo_items(window.combo_framing), (QStringList{"中央", "顔を優先"}));
    QCOMPARE(window.combo_framing->currentText(), QStringLiteral("中央"));
    QCOMPARE(combo_items(window.combo_canvas),
             (QStringList{"9:16（縦）", "4:5", "1:1（正方形）", "16:9（横）"}));
    QCOMPARE(window.combo_canvas->currentText(), QStringLiteral("9:16（縦）"));
    QVERIFY(window.status_label->text().isEmpty());
    QVERIFY(window.progress_bar->isHidden());
    QCOMPARE(window.progress_bar->styleSheet(), vistaloom::STYLE_PROGRESS_NORMAL);
    QVERIFY(window.btn_preview->isEnabled());
    QVERIFY(window.btn_generate->isEnabled());
    QCOMPARE(window.btn_generate->text(), QStringLiteral("▶  動画を生成 (MP4)"));
    QCOMPARE(window.btn_preview->text(), QStringLiteral("👁  プレビュー"));
    QVERIFY(!window.worker);
    QVERIFY(!window._writing);
}

void MainWindowTest::cannot_shrink_below_its_minimum_size() {
    MainWindow window;
    window.show();
    window.resize(400, 300);
    QCOMPARE(window.size(), QSize(860, 740));
}

void MainWindowTest::duration_spin_box_stays_between_1_and_15() {
    MainWindow window;
    QSpinBox* spin = window.spin_duration;
    spin->setValue(0);
    QCOMPARE(spin->value(), 1);
    spin->setValue(16);
    QCOMPARE(spin->value(), 15);
    spin->setValue(1);
    spin->stepDown();
    QCOMPARE(spin->value(), 1);
}

void MainWindowTest::fade_buttons_are_plain_buttons_in_the_listed_order() {
    MainWindow window;
    QStringList keys;
    for (const auto& [key, button] : window._fade_buttons) {
        keys.append(key);
        QVERIFY(!button->isCheckable());
    }
    QCOMPARE(keys, (QStringList{"none", "in", "out", "both"}));
    QCOMPARE(window._fade_buttons[1].second, window.btn_fade_in);
    QCOMPARE(window.btn_fade_both->toolTip(),
             QStringLiteral("冒頭フェードイン＋末尾フェードアウト（両方適用）"));
}

void MainWindowTest::information_dialog_text() {
    MainWindow window;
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
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines.mid(0, 9),
             (QStringList{"Vistaloom  v1.2", "製作者: Vistaloom Project",
                          "問い合わせ: support@vistaloom.example", "", "【免責事項】",
                          "本ソフトウェアの使用により生じた損害・損失について、",
                          "製作者は一切の責任を負いません。",
                          "著作権のある素材の使用は、利用者の責任において行ってください。", ""}));
    QVERIFY(lines.last().contains(QStringLiteral("Vistaloom Project")));
    QVERIFY(lines.last().contains(QStringLiteral("©")));
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
