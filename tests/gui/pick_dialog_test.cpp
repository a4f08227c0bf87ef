// SPDX-License-Identifier: GPL-2.0-or-later
// The pick dialog over a roll made here: every shot in shooting order with
// its mark or reason, a click taking a shot in or out, the count and the
// length choosing again, "追加" filling the window's list, closing while
// the roll is read; and the window's list put in shooting order.
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <filesystem>

#include "../engine/roll/roll_fixtures.h"
#include "texts/failure_text.h"
#include "window/main_window.h"
#include "support/window_steps.h"
#include "dialogs/pick_dialog.h"
#include "support/dialog_script.h"
#include "support/scratch_directory.h"

using namespace vistaloom;
using namespace vistaloom::test_support;

class PickDialogTest : public QObject {
    Q_OBJECT

private:
    ScratchDirectory folder_;
    QStringList shots_;  // in shooting order

private slots:
    void initTestCase() {
        // Three moments, the second a burst whose first shot is soft, and a blurred one.
        const auto add = [&](const char* name, const QImage& image, const char* time) {
            shots_.append(QString::fromStdString(write_file(folder_ / name, camera_jpeg(image, time))));
        };
        add("c.jpg", roll_scene(1), "2026:08:01 09:00:00");
        add("b.jpg", out_of_focus(roll_scene(2), 3), "2026:08:01 10:00:00");
        add("a.jpg", roll_scene(2, 800, 600, 2), "2026:08:01 10:00:02");
        add("e.jpg", out_of_focus(roll_scene(3), 12), "2026:08:01 10:30:00");
        add("d.jpg", roll_scene(4), "2026:08:01 11:00:00");
    }

    void showsEveryShotWithItsMarkAndTakesClicks() {
        PickDialog dialog({QString::fromStdString(folder_.path().string())}, 3);
        QSignalSpy shown(&dialog, &PickDialog::roll_shown);
        QVERIFY(shown.wait(30000));
        QCOMPARE(dialog.shot_list->count(), 5);
        const QStringList marks = {QStringLiteral("✔ 選択"), QStringLiteral("似た写真"), QStringLiteral("✔ 選択"),
                                   QStringLiteral("ぶれ"), QStringLiteral("✔ 選択")};
        for (int row = 0; row < 5; ++row)
            QVERIFY2(dialog.shot_list->item(row)->text().endsWith(marks[row]),
                     qPrintable(dialog.shot_list->item(row)->text()));
        QCOMPARE(dialog.chosen_paths(), (QStringList{shots_[0], shots_[2], shots_[4]}));

        // A click takes the blurred one in; another takes it out again.
        const auto click = [&](int row) {
            QListWidgetItem* item = dialog.shot_list->item(row);
            emit dialog.shot_list->itemClicked(item);
        };
        click(3);
        QCOMPARE(dialog.chosen_paths(), (QStringList{shots_[0], shots_[2], shots_[3], shots_[4]}));
        click(3);
        click(0);
        QCOMPARE(dialog.chosen_paths(), (QStringList{shots_[2], shots_[4]}));

        // The count chooses afresh; a length of 6 s of 3 s slides is two.
        dialog.spin_count->setValue(1);
        QCOMPARE(dialog.chosen_paths().size(), 1);
        QCOMPARE(dialog.spin_length->value(), 3);
        dialog.spin_length->setValue(6);
        QCOMPARE(dialog.spin_count->value(), 2);
        QCOMPARE(dialog.chosen_paths().size(), 2);
    }

    // The camera's clock, its offset left out; the year only when the roll
    // spans more than one.
    void showsEachShotAtItsClocksTime() {
        PickDialog one_year({QString::fromStdString(folder_.path().string())}, 3);
        QSignalSpy shown(&one_year, &PickDialog::roll_shown);
        QVERIFY(shown.wait(30000));
        QVERIFY2(one_year.shot_list->item(0)->text().startsWith(QStringLiteral("8/1 09:00:00\n")),
                 qPrintable(one_year.shot_list->item(0)->text()));

        // New Year's Eve in Tokyo, then its first minute in New York, fifteen
        // hours later by the moment.
        const ScratchDirectory roll;
        write_file(roll / "tokyo.jpg", camera_jpeg(roll_scene(1), "2025:12:31 23:59:00", "+09:00"));
        write_file(roll / "new_york.jpg", camera_jpeg(roll_scene(2), "2026:01:01 00:01:00", "-05:00"));
        PickDialog two_years({QString::fromStdString(roll.path().string())}, 3);
        QSignalSpy two_shown(&two_years, &PickDialog::roll_shown);
        QVERIFY(two_shown.wait(30000));
        QCOMPARE(two_years.shot_list->count(), 2);
        QCOMPARE(two_years.shot_list->item(0)->text(), QStringLiteral("2025/12/31 23:59:00\n✔ 選択"));
        QCOMPARE(two_years.shot_list->item(1)->text(), QStringLiteral("2026/1/1 00:01:00\n✔ 選択"));
    }

    void addPutsTheChosenShotsIntoTheList() {
        MainWindow window;
        DialogScript script(window);
        script.open_folder_answers = {QString::fromStdString(folder_.path().string())};
        script.on_modal = [](QDialog& dialog) {
            auto& pick = static_cast<PickDialog&>(dialog);
            QSignalSpy shown(&pick, &PickDialog::roll_shown);
            QVERIFY(shown.wait(30000));
            pick.btn_add->click();
        };
        window.photo_list()->pick_from_folder();
        QCOMPARE(listed_paths(window), (QStringList{shots_[0], shots_[2], shots_[4]}));
    }

    void closingWhileReadingStopsTheReading() {
        auto dialog = std::make_unique<PickDialog>(QStringList{QString::fromStdString(folder_.path().string())}, 3);
        dialog->btn_cancel->click();
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        dialog.reset();  // joins the reader, which ends at its next file
    }

    void unreadableFilesAreCountedAndNamed() {
        const ScratchDirectory roll;
        write_file(roll / "good.jpg", camera_jpeg(roll_scene(5), "2026:08:01 09:00:00"));
        write_file(roll / "broken.jpg", QByteArray("not a photo"));
        PickDialog dialog({QString::fromStdString(roll.path().string())}, 3);
        QSignalSpy shown(&dialog, &PickDialog::roll_shown);
        QVERIFY(shown.wait(30000));
        QCOMPARE(dialog.shot_list->count(), 1);
        QCOMPARE(dialog.status_label->text(), QStringLiteral("1 枚から 1 枚を選択（読めないファイル 1 件）"));
        const QString broken = QString::fromStdString((roll / "broken.jpg").string());
        QCOMPARE(dialog.status_label->toolTip(), failure_sentence(ErrorKind::image_unsupported, broken));
    }

    void aFolderWithoutShotsSaysSo() {
        const ScratchDirectory empty;
        PickDialog dialog({QString::fromStdString(empty.path().string())}, 3);
        QSignalSpy shown(&dialog, &PickDialog::roll_shown);
        QVERIFY(shown.wait(30000));
        QCOMPARE(dialog.status_label->text(), QStringLiteral("写真も動画も見つかりません。"));
        QVERIFY(!dialog.btn_add->isEnabled());
    }

    void sortingPutsTheListInShootingOrderWithItsCover() {
        MainWindow window;
        DialogScript script(window);
        window.photo_list()->add_files({shots_[4], shots_[0], shots_[2]});
        QCoreApplication::processEvents();
        set_cover(window, 0);  // d.jpg, the last taken
        window.photo_list()->sort_by_shooting_time();
        QCOMPARE(listed_paths(window), (QStringList{shots_[0], shots_[2], shots_[4]}));
        QCOMPARE(window.document().cover(), 2);
        // One step of the window's undo brings the earlier order back.
        QCoreApplication::processEvents();
        window.edit_menu()->undo_action()->trigger();
        QCOMPARE(listed_paths(window), (QStringList{shots_[4], shots_[0], shots_[2]}));
        QCOMPARE(window.document().cover(), 0);
        window.edit_menu()->redo_action()->trigger();
        QCOMPARE(listed_paths(window), (QStringList{shots_[0], shots_[2], shots_[4]}));
    }
};

QTEST_MAIN(PickDialogTest)
#include "pick_dialog_test.moc"
